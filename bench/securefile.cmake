# Checksums against zlib, Base64 against OpenSSL's block functions, the byte
# ciphers against memcpy, and container files against plain file I/O.
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED)
add_executable(securefile_bench ${CMAKE_CURRENT_LIST_DIR}/securefile_bench.cc)
target_include_directories(securefile_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(securefile_bench PRIVATE devedu_framework devedu_securefile benchmark::benchmark
  ZLIB::ZLIB OpenSSL::Crypto Threads::Threads)
devedu_set_warnings(securefile_bench)
