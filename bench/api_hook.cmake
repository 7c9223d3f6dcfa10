# CTQAPIHook: hooking and unhooking getenv across every module of a program
# with about 30 loaded: its own libraries and small libraries made here, each
# of which imports getenv.
set(api_hook_bench_module_source ${CMAKE_CURRENT_BINARY_DIR}/api_hook_bench_module.cc)
file(GENERATE OUTPUT ${api_hook_bench_module_source} CONTENT
"// One of the libraries the API hook benchmark loads: it imports getenv.
#include <cstdlib>
extern \"C\" __attribute__((visibility(\"default\"))) const char* ApiHookBenchModuleHome() {
  return std::getenv(\"HOME\");
}
")
add_executable(api_hook_bench api_hook_bench.cc)
devedu_link_components(api_hook_bench winint)
target_link_libraries(api_hook_bench PRIVATE benchmark::benchmark)
# Nothing calls the small libraries; they are loaded all the same.
target_link_options(api_hook_bench PRIVATE -Wl,--no-as-needed)
foreach(index RANGE 1 16)
  add_library(api_hook_bench_module_${index} SHARED ${api_hook_bench_module_source})
  target_link_libraries(api_hook_bench PRIVATE api_hook_bench_module_${index})
endforeach()
devedu_set_warnings(api_hook_bench)
