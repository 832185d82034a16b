// Builds the test programs' shared precompiled header; never run.
int main() { return 0; }
