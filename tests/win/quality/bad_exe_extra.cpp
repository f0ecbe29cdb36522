// A DLL of our own, for the executable check's faulty executable to import.
__declspec(dllexport) int QualityExtraValue() { return 0; }
