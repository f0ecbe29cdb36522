// Little-endian reading and writing of stored blocks. The reader never reads past its end: every
// read that does not fit fails and leaves the reader where it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}

    bool U32(std::uint32_t* v) {
        if (left_ < 4) return false;
        *v = std::uint32_t(data_[0]) | std::uint32_t(data_[1]) << 8 | std::uint32_t(data_[2]) << 16 |
             std::uint32_t(data_[3]) << 24;
        Skip(4);
        return true;
    }
    bool I32(std::int32_t* v) {
        std::uint32_t u;
        if (!U32(&u)) return false;
        *v = static_cast<std::int32_t>(u);
        return true;
    }
    // A flag is stored as one byte, 0 or 1; anything else is damage.
    bool Flag(bool* v) {
        if (left_ < 1 || data_[0] > 1) return false;
        *v = data_[0] == 1;
        Skip(1);
        return true;
    }
    // n bytes in place.
    bool Bytes(std::uint32_t n, const std::uint8_t** p) {
        if (left_ < n) return false;
        *p = data_;
        Skip(n);
        return true;
    }
    // A length, then that many bytes.
    bool Blob(std::vector<std::uint8_t>* v) {
        std::uint32_t n;
        const std::uint8_t* p;
        const ByteReader saved = *this;
        if (!U32(&n) || !Bytes(n, &p)) {
            *this = saved;
            return false;
        }
        v->assign(p, p + n);
        return true;
    }
    // A count of records that each take at least minBytes cannot exceed what is left.
    bool Count(std::uint32_t minBytes, std::uint32_t* n) { return U32(n) && *n <= left_ / minBytes; }
    std::size_t left() const { return left_; }

private:
    void Skip(std::size_t n) {
        data_ += n;
        left_ -= n;
    }
    const std::uint8_t* data_;
    std::size_t left_;
};

class ByteWriter {
public:
    void U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void Flag(bool v) { out_.push_back(v ? 1 : 0); }
    void Blob(const void* p, std::size_t n) {
        U32(static_cast<std::uint32_t>(n));
        out_.insert(out_.end(), static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + n);
    }
    void Blob(const std::vector<std::uint8_t>& v) { Blob(v.data(), v.size()); }
    void PatchU32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    void Reserve(std::size_t n) { out_.reserve(n); }
    std::vector<std::uint8_t>& out() { return out_; }

private:
    std::vector<std::uint8_t> out_;
};
