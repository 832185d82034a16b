# Interim: the dti backend's primitives come from OpenSSL until the support library lands.
find_package(OpenSSL REQUIRED)
target_link_libraries(${tgt} PUBLIC OpenSSL::Crypto)
