# Checksums against zlib, Base64 against OpenSSL's block functions, the byte
# ciphers against memcpy, and container files against plain file I/O.
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
add_executable(securefile_bench securefile_bench.cc)
devedu_link_components(securefile_bench securefile)
target_link_libraries(securefile_bench PRIVATE benchmark::benchmark
  ZLIB::ZLIB OpenSSL::Crypto)
devedu_set_warnings(securefile_bench)
