// Builds the benchmarks' shared precompiled header; never run.
int main() { return 0; }
