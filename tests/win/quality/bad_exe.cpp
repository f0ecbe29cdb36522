// An executable with the faults the executable check must find: console subsystem, no ASLR, no DEP,
// a writable and executable section, and an import from a DLL that is not part of Windows.
__declspec(dllimport) int QualityExtraValue();

asm(".section .wx,\"wx\"\n.byte 0xc3\n.text\n");

int main() { return QualityExtraValue(); }
