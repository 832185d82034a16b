# OpenSSL serves only as the reference the benchmark compares against; the
# product itself never links it.
find_package(OpenSSL REQUIRED)
target_link_libraries(bench_crypto PRIVATE OpenSSL::Crypto)
target_compile_definitions(bench_crypto PRIVATE OPENSSL_SUPPRESS_DEPRECATED)
