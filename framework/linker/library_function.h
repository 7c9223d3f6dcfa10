// Functions of the libraries already loaded in this process, found without
// loading anything.
#ifndef DEVEDU_FRAMEWORK_LINKER_LIBRARY_FUNCTION_H_
#define DEVEDU_FRAMEWORK_LINKER_LIBRARY_FUNCTION_H_

namespace devedu::framework {

// The address of `function` as the loaded library `library` (a file name
// the loader knows it by, such as "libc.so.6", or a path) defines it, at
// `version` when one is given, else at its default version. Null when the
// library is not loaded or does not define the function itself (a library
// it depends on may); a library that is not loaded stays unloaded. Holds
// nothing when it returns.
void* LoadedLibraryFunction(const char* library, const char* function,
                            const char* version = nullptr);

// The function the loaded library exports under `ordinal` (1 to 65535).
// Only Windows libraries have ordinals: null elsewhere.
void* LoadedLibraryFunctionByOrdinal(const char* library, unsigned ordinal);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_LINKER_LIBRARY_FUNCTION_H_
