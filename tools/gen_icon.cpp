// Icon generator: draws the program icon from its vector description at every size the icon
// file carries and writes the .ico (a PNG at 256 px, 32-bit DIBs below).
//
//   gen_icon OUTPUT.ico [--preview PREVIEW.png]   writes the icon (and a preview sheet)
//   gen_icon --check ICON.ico                     exit 0 if the file is what the generator draws
//
// Each size is rendered on its own pixel grid by supersampling, with stroke widths held to at
// least a pixel fraction and the badge snapped to whole pixels, so the small sizes stay crisp.
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSizes[] = {256, 128, 96, 64, 48, 32, 16};  // largest first, as the file lists them

// ---- Colour ---------------------------------------------------------------------------------

struct Colour {
    double r, g, b;
};

Colour Hex(std::uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

Colour Mix(const Colour& a, const Colour& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Stop {
    double at;
    Colour colour;
};

template <size_t N>
Colour Gradient(const Stop (&stops)[N], double t) {
    if (t <= stops[0].at) return stops[0].colour;
    for (size_t i = 1; i < N; ++i)
        if (t <= stops[i].at)
            return Mix(stops[i - 1].colour, stops[i].colour, (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops[N - 1].colour;
}

// Premultiplied colour being built up by painting layers over it.
struct Paint {
    double r = 0, g = 0, b = 0, a = 0;
    void Over(const Colour& c, double alpha) {
        if (alpha <= 0) return;
        alpha = std::min(alpha, 1.0);
        r = c.r * alpha + r * (1 - alpha);
        g = c.g * alpha + g * (1 - alpha);
        b = c.b * alpha + b * (1 - alpha);
        a = alpha + a * (1 - alpha);
    }
};

double SmoothStep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// ---- The emblem ------------------------------------------------------------------------------
// A round glass badge with a sunset over a moor and a white quill across it. Design units: the
// icon is 256 x 256 units whatever its pixel size; y grows downwards.

class Emblem {
public:
    explicit Emblem(int size) : px_(256.0 / size) {
        // Whole-pixel badge: centre on a pixel edge, radius in whole pixels, top on a pixel edge.
        radius_ = Snap(108);
        cx_ = 128;
        cy_ = Snap(14) + radius_;
        outline_ = px_ >= 8 ? 0.25 * px_ : std::max(3.0, 0.45 * px_);  // thin at 32 px and below
        bezel_ = std::max(7.0, 0.9 * px_);
        inner_ = radius_ - outline_ - bezel_;
        shadowDrop_ = std::max(6.0, 0.6 * px_);
        shadowBlur_ = std::max(9.0, 0.9 * px_);
        featherEdge_ = std::max(2.5, 0.45 * px_);
        shaft_ = std::max(3.0, 0.5 * px_);
        notchGap_ = std::max(2.5, 0.7 * px_);
        notches_ = px_ <= 8;  // from 32 px up
    }

    Paint At(double x, double y) const {
        Paint p;
        DropShadow(p, x, y);
        const double d = std::hypot(x - cx_, y - cy_);
        if (d > radius_) return p;
        // Dark outline ring, slightly see-through, then the bezel, then the scene behind glass.
        if (d > radius_ - outline_) {
            p.Over(Hex(0x1D1446), 0.85);
            return p;
        }
        if (d > inner_) {
            Bezel(p, x, y);
            return p;
        }
        Scene(p, x, y);
        Gloss(p, x, y);
        return p;
    }

private:
    double Snap(double v) const { return std::round(v / px_) * px_; }

    void DropShadow(Paint& p, double x, double y) const {
        const double d = std::hypot(x - cx_, y - (cy_ + shadowDrop_)) - (radius_ - 2);
        const double a = (px_ >= 8 ? 0.3 : 0.42) * (1 - SmoothStep(-shadowBlur_, shadowBlur_, d));
        p.Over(Hex(0x10082A), a);
    }

    void Bezel(Paint& p, double x, double y) const {
        // Lit from the top left: bright gold above, deep amber below.
        static const Stop kStops[] = {{0.0, Hex(0xFFF1B8)}, {0.45, Hex(0xF4B93E)}, {1.0, Hex(0x9A5410)}};
        const double t = ((x - cx_) * 0.35 + (y - cy_)) / (radius_ * 1.4) * 0.5 + 0.5;
        p.Over(Gradient(kStops, t), 1);
        // A thin inner shadow line where the glass meets the bezel.
        const double d = std::hypot(x - cx_, y - cy_) - inner_;
        if (d < std::max(1.5, 0.35 * px_)) p.Over(Hex(0x5A2A08), 0.55);
    }

    void Scene(Paint& p, double x, double y) const {
        // Sky: indigo at the top through violet to a warm horizon.
        static const Stop kSky[] = {{0.0, Hex(0x2A2C9C)}, {0.40, Hex(0x7440C0)}, {0.72, Hex(0xF0607A)},
                                    {1.0, Hex(0xFFB357)}};
        const double top = cy_ - inner_;
        p.Over(Gradient(kSky, (y - top) / (kHorizon - top)), 1);

        // The sun low on the right, with a soft glow.
        const double sd = std::hypot(x - kSunX, y - kSunY);
        p.Over(Hex(0xFFD36B), 0.55 * (1 - SmoothStep(kSunR, kSunR * 2.1, sd)));
        if (sd < kSunR) {
            static const Stop kSun[] = {{0.0, Hex(0xFFFBE0)}, {1.0, Hex(0xFFC23A)}};
            p.Over(Gradient(kSun, (y - (kSunY - kSunR)) / (2 * kSunR)), 1);
        }

        // Two hills of the moor: heather behind, green in front.
        if (y > FarHill(x)) {
            static const Stop kFar[] = {{0.0, Hex(0xA04AAE)}, {1.0, Hex(0x5E2378)}};
            p.Over(Gradient(kFar, (y - FarHill(x)) / 40), 1);
        }
        if (y > NearHill(x)) {
            static const Stop kNear[] = {{0.0, Hex(0x3FA66E)}, {1.0, Hex(0x145A3E)}};
            p.Over(Gradient(kNear, (y - NearHill(x)) / 50), 1);
        }

        // The quill, with its own soft shadow on the scene.
        p.Over(Hex(0x1A0B3A), 0.38 * FeatherShadow(x - 5, y - 8, std::max(7.0, px_)));
        Feather(p, x, y);
    }

    static double FarHill(double x) {
        return 176 - 20 * std::exp(-std::pow((x - 84) / 48, 2)) - 10 * std::exp(-std::pow((x - 204) / 36, 2));
    }
    static double NearHill(double x) {
        return 204 - 26 * std::exp(-std::pow((x - 186) / 58, 2)) + 6 * std::exp(-std::pow((x - 60) / 40, 2));
    }

    // Feather coordinates: u runs along the quill from the base of the vane (0) to the tip (1),
    // v across it (positive towards the upper-left vane), measured from the gently bent shaft.
    void FeatherFrame(double x, double y, double& u, double& v) const {
        const double dx = kTipX - kBaseX, dy = kTipY - kBaseY;
        const double len = std::hypot(dx, dy);
        const double tx = dx / len, ty = dy / len;
        u = ((x - kBaseX) * tx + (y - kBaseY) * ty) / len;
        v = (x - kBaseX) * ty - (y - kBaseY) * tx;
        v -= 9 * std::sin(kPi * std::clamp(u, 0.0, 1.0));  // the shaft bows towards the upper left
    }
    static double FeatherLength() { return std::hypot(kTipX - kBaseX, kTipY - kBaseY); }

    // Half-widths of the two vanes at u: widest a little before the middle, pointed at the tip.
    static double Profile(double u) {
        if (u <= 0 || u >= 1) return 0;
        return std::pow(std::sin(kPi * std::pow(u, 0.7)), 0.75);
    }
    static constexpr double kUpperVane = 36, kLowerVane = 22;

    // The feather's soft shadow: 1 well inside its outline, falling to 0 over `blur` outside.
    double FeatherShadow(double x, double y, double blur) const {
        double u, v;
        FeatherFrame(x, y, u, v);
        const double len = FeatherLength();
        const double along = u < kNibU ? (kNibU - u) * len : u > 1 ? (u - 1) * len : 0;
        const double half = u < 0 ? Quill(std::max(u, kNibU)) : (v >= 0 ? kUpperVane : kLowerVane) * Profile(std::min(u, 1.0));
        const double d = std::max(along, std::abs(v) - half);
        return 1 - SmoothStep(-blur, blur, d);
    }

    // Half-width of the bare quill below the vane: the barrel, then the gold nib cut to a point.
    double Quill(double u) const {
        if (u < kNibU) return 0;
        if (u < kNibU + kNibLength) return kNibWidth * (u - kNibU) / kNibLength;
        if (u < kNibU + kNibLength + 0.03) return kNibWidth;
        return std::max(3.4, shaft_);
    }
    static bool InNib(double u) { return u < kNibU + kNibLength + 0.03; }

    bool InNotch(double u, double v, double width) const {
        if (!notches_) return false;
        const double len = FeatherLength();
        // Splits in the vane run from the edge towards the tip, like parted barbs.
        static const double kSplits[] = {0.30, 0.62};  // in the wide vane only
        const auto hit = [&](double u0, double av) {
            // Open at the edge, closing to nothing inwards.
            const double depth = (av / width - 0.45) / 0.55;
            const double s = u * len - 0.9 * av - u0 * len;
            return depth > 0 && std::abs(s) < notchGap_ * (0.25 + 0.9 * depth);
        };
        if (v > 0)
            for (double u0 : kSplits)
                if (hit(u0, v)) return true;
        return false;
    }

    void Feather(Paint& p, double x, double y) const {
        double u, v;
        FeatherFrame(x, y, u, v);
        const double reach = featherEdge_ / FeatherLength();  // the outline goes round the ends too
        if (u < kNibU - reach || u > 1 + reach) return;
        const Colour edge = Hex(0x2B1B5E);
        if (u < 0) {
            // The barrel and its gold nib, split down the middle.
            const double w = Quill(u);
            if (std::abs(v) < w + featherEdge_) p.Over(edge, 0.9);
            if (std::abs(v) >= w) return;
            if (!InNib(u)) {
                p.Over(Hex(0xEDE9FF), 1);
                return;
            }
            static const Stop kNib[] = {{0.0, Hex(0xFFF0B0)}, {0.5, Hex(0xF2B33A)}, {1.0, Hex(0x9A560C)}};
            p.Over(Gradient(kNib, 0.5 - v / (2 * kNibWidth)), 1);
            if (notches_ && std::abs(v) < 0.6 * featherEdge_ && u < kNibU + 0.8 * kNibLength) p.Over(edge, 0.9);
            return;
        }
        const double pr = Profile(u);
        const double width = (v >= 0 ? kUpperVane : kLowerVane) * pr;
        const double av = std::abs(v);
        if (av > width + featherEdge_ || InNotch(u, v, width)) return;
        p.Over(edge, 0.9);
        if (av > width) return;
        // Vanes: white by the shaft, a cool lilac towards the edges; the lower vane in shade.
        static const Stop kUpperStops[] = {{0.0, Hex(0xFFFFFF)}, {0.6, Hex(0xF3F0FF)}, {1.0, Hex(0xC9C2F2)}};
        static const Stop kLowerStops[] = {{0.0, Hex(0xE9E6FA)}, {1.0, Hex(0xA9A0DC)}};
        const double t = width > 0 ? av / width : 0;
        p.Over(v >= 0 ? Gradient(kUpperStops, t) : Gradient(kLowerStops, t), 1);
        if (av < shaft_ * 0.5 * (1.2 - u) && u < 0.97) p.Over(Hex(0x8C83C8), 0.9);
    }

    void Gloss(Paint& p, double x, double y) const {
        // The glass dome's highlight: an ellipse over the upper half, fading downwards.
        const double gx = cx_, gy = cy_ - inner_ * 0.42, rx = inner_ * 0.86, ry = inner_ * 0.56;
        const double e = std::pow((x - gx) / rx, 2) + std::pow((y - gy) / ry, 2);
        if (e < 1) {
            const double t = (y - (gy - ry)) / (2 * ry);
            const double soft = 1 - SmoothStep(0.82, 1.0, e);
            p.Over(Hex(0xFFFFFF), (0.50 - 0.46 * t) * soft);
        }
        // A faint bounce of light along the bottom of the glass.
        const double d = std::hypot(x - cx_, y - cy_);
        if (y > cy_ && d > inner_ * 0.8)
            p.Over(Hex(0xFFE6C8), 0.22 * SmoothStep(inner_ * 0.8, inner_, d) * SmoothStep(cy_, cy_ + inner_, y));
    }

    static constexpr double kHorizon = 180;
    static constexpr double kSunX = 176, kSunY = 166, kSunR = 30;
    static constexpr double kBaseX = 96, kBaseY = 170, kTipX = 198, kTipY = 60;
    static constexpr double kNibU = -0.21, kNibLength = 0.11, kNibWidth = 7;

    double px_;
    double cx_, cy_, radius_;
    double outline_, bezel_, inner_;
    double shadowDrop_, shadowBlur_;
    double featherEdge_, shaft_, notchGap_;
    bool notches_;
};

// ---- Rendering -------------------------------------------------------------------------------

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, top row first
};

Image Render(int size) {
    const Emblem emblem(size);
    const double px = 256.0 / size;
    const int n = size <= 32 ? 16 : size <= 64 ? 10 : size <= 128 ? 6 : 4;  // samples per pixel side
    Image img{size, size, std::vector<std::uint8_t>(static_cast<size_t>(size) * size * 4)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const Paint s = emblem.At((x + (sx + 0.5) / n) * px, (y + (sy + 0.5) / n) * px);
                    r += s.r, g += s.g, b += s.b, a += s.a;
                }
            const double count = static_cast<double>(n) * n;
            r /= count, g /= count, b /= count, a /= count;
            std::uint8_t* out = &img.rgba[(static_cast<size_t>(y) * size + x) * 4];
            const int a8 = static_cast<int>(std::lround(a * 255));
            if (a8 == 0) continue;  // fully transparent: all zero
            const auto channel = [&](double c) {
                return static_cast<std::uint8_t>(std::clamp(std::lround(c / a * 255), 0L, 255L));
            };
            out[0] = channel(r), out[1] = channel(g), out[2] = channel(b);
            out[3] = static_cast<std::uint8_t>(a8);
        }
    }
    return img;
}

// ---- Encoders --------------------------------------------------------------------------------

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
void Put32Be(Bytes& b, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back((v >> (8 * i)) & 0xFF);
}

void PngChunk(Bytes& out, const char type[4], const Bytes& data) {
    Put32Be(out, static_cast<std::uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32Be(out, static_cast<std::uint32_t>(crc));
}

// 8-bit RGBA PNG, not interlaced, with only IHDR, IDAT and IEND. Empty on a zlib failure.
Bytes EncodePng(const Image& img) {
    const size_t stride = static_cast<size_t>(img.width) * 4;
    Bytes raw;
    raw.reserve((stride + 1) * img.height);
    for (int y = 0; y < img.height; ++y) {
        // Each row with the filter that leaves the smallest sum of bytes (as signed), the usual guess.
        const std::uint8_t* row = &img.rgba[y * stride];
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        Bytes best;
        long bestScore = -1;
        for (int f = 0; f <= 4; ++f) {
            Bytes line{static_cast<std::uint8_t>(f)};
            long score = 0;
            for (size_t i = 0; i < stride; ++i) {
                const int a = i >= 4 ? row[i - 4] : 0, b = up ? up[i] : 0, c = (i >= 4 && up) ? up[i - 4] : 0;
                int pred = 0;
                if (f == 1) pred = a;
                if (f == 2) pred = b;
                if (f == 3) pred = (a + b) / 2;
                if (f == 4) {
                    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                    pred = (pa <= pb && pa <= pc) ? a : pb <= pc ? b : c;
                }
                const auto v = static_cast<std::uint8_t>(row[i] - pred);
                line.push_back(v);
                score += v < 128 ? v : 256 - v;
            }
            if (bestScore < 0 || score < bestScore) best.swap(line), bestScore = score;
        }
        raw.insert(raw.end(), best.begin(), best.end());
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return {};
    packed.resize(packedSize);

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes ihdr;
    Put32Be(ihdr, static_cast<std::uint32_t>(img.width));
    Put32Be(ihdr, static_cast<std::uint32_t>(img.height));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // depth 8, RGBA, deflate, adaptive filters, no interlace
    PngChunk(out, "IHDR", ihdr);
    PngChunk(out, "IDAT", packed);
    PngChunk(out, "IEND", {});
    return out;
}

// Icon DIB: BITMAPINFOHEADER with doubled height, BGRA bottom-up, then the AND mask bottom-up.
Bytes EncodeDib(const Image& img) {
    const int w = img.width, h = img.height;
    const size_t maskStride = static_cast<size_t>((w + 31) / 32) * 4;
    const size_t colourBytes = static_cast<size_t>(w) * h * 4, maskBytes = maskStride * h;
    Bytes out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(2 * h));
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits per pixel
    Put32(out, 0);   // BI_RGB
    Put32(out, static_cast<std::uint32_t>(colourBytes + maskBytes));
    for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution, colours used, colours important
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    for (int y = h - 1; y >= 0; --y) {
        Bytes row(maskStride, 0);
        for (int x = 0; x < w; ++x)
            if (img.rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] == 0) row[x / 8] |= 0x80 >> (x % 8);
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Bytes EncodeIco(const std::vector<Image>& images) {
    std::vector<Bytes> blobs;
    for (const Image& img : images) {
        blobs.push_back(img.width >= 256 ? EncodePng(img) : EncodeDib(img));
        if (blobs.back().empty()) return {};
    }
    Bytes out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // icon
    Put16(out, static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int s = images[i].width;
        out.push_back(static_cast<std::uint8_t>(s >= 256 ? 0 : s));
        out.push_back(static_cast<std::uint8_t>(s >= 256 ? 0 : s));
        out.push_back(0);  // colour count
        out.push_back(0);  // reserved
        Put16(out, 1);     // planes
        Put16(out, 32);    // bit count
        Put32(out, static_cast<std::uint32_t>(blobs[i].size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(blobs[i].size());
    }
    for (const Bytes& b : blobs) out.insert(out.end(), b.begin(), b.end());
    return out;
}

// The seven sizes side by side on a light and on a dark ground, and the two smallest enlarged.
Image PreviewSheet(const std::vector<Image>& images) {
    constexpr int kGap = 12, kZoom = 8;
    int width = kGap;
    for (const Image& img : images) width += img.width + kGap;
    const int zoomed = images.back().width * kZoom, zoomed2 = images[images.size() - 2].width * (kZoom / 2);
    width += 2 * (std::max(zoomed, zoomed2) + kGap);
    const int band = 256 + 2 * kGap;
    Image sheet{width, 2 * band, std::vector<std::uint8_t>(static_cast<size_t>(width) * 2 * band * 4, 255)};
    const auto blit = [&](const Image& img, int ox, int oy, int zoom, const std::uint8_t ground[3]) {
        for (int y = 0; y < img.height * zoom; ++y)
            for (int x = 0; x < img.width * zoom; ++x) {
                const std::uint8_t* s = &img.rgba[(static_cast<size_t>(y / zoom) * img.width + x / zoom) * 4];
                std::uint8_t* d = &sheet.rgba[(static_cast<size_t>(oy + y) * width + ox + x) * 4];
                for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * s[3] + ground[c] * (255 - s[3]) + 127) / 255);
            }
    };
    const std::uint8_t grounds[2][3] = {{0xF2, 0xF2, 0xF0}, {0x1E, 0x22, 0x28}};
    for (int g = 0; g < 2; ++g) {
        const int oy = g * band;
        for (int y = 0; y < band; ++y)
            for (int x = 0; x < width; ++x)
                std::copy(grounds[g], grounds[g] + 3, &sheet.rgba[(static_cast<size_t>(oy + y) * width + x) * 4]);
        int ox = kGap;
        for (const Image& img : images) {
            blit(img, ox, oy + kGap + 256 - img.height, 1, grounds[g]);
            ox += img.width + kGap;
        }
        blit(images[images.size() - 2], ox, oy + kGap + 256 - zoomed2, kZoom / 2, grounds[g]);
        ox += std::max(zoomed, zoomed2) + kGap;
        blit(images.back(), ox, oy + kGap + 256 - zoomed, kZoom, grounds[g]);
    }
    return sheet;
}

bool WriteFile(const std::string& path, const Bytes& data) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return static_cast<bool>(f.flush());
}

int Usage() {
    std::cerr << "usage: gen_icon OUTPUT.ico [--preview PREVIEW.png]\n"
                 "       gen_icon --check ICON.ico\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string output, preview, check;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--preview" && i + 1 < args.size()) preview = args[++i];
        else if (args[i] == "--check" && i + 1 < args.size()) check = args[++i];
        else if (args[i].rfind("--", 0) != 0 && output.empty()) output = args[i];
        else return Usage();
    }
    if (output.empty() == check.empty() || (!check.empty() && !preview.empty())) return Usage();

    std::vector<Image> images;
    for (int s : kSizes) images.push_back(Render(s));
    const Bytes ico = EncodeIco(images);
    if (ico.empty()) {
        std::cerr << "gen_icon: compression failed\n";
        return 1;
    }

    if (!check.empty()) {
        std::ifstream f(check, std::ios::binary);
        const Bytes stored{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
        if (stored == ico) return 0;
        std::cerr << "gen_icon: " << check << " is not what the generator draws; regenerate it\n";
        return 1;
    }
    if (!WriteFile(output, ico)) {
        std::cerr << "gen_icon: cannot write " << output << "\n";
        return 1;
    }
    if (!preview.empty()) {
        const Bytes png = EncodePng(PreviewSheet(images));
        if (png.empty() || !WriteFile(preview, png)) {
            std::cerr << "gen_icon: cannot write " << preview << "\n";
            return 1;
        }
    }
    return 0;
}
