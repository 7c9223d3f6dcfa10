// Secure containers as the tool's commands read and write them, with
// messages that say what is wrong with the user's file.
#ifndef DEVEDU_TOOLS_CONTAINER_FILE_H_
#define DEVEDU_TOOLS_CONTAINER_FILE_H_

#include <ostream>
#include <string>
#include <string_view>

namespace devedu::tool {

// True when `bytes` start with the 30-byte container header.
bool HasContainerHeader(std::string_view bytes);

// The plain payload of the container FILE ("-": standard input).
std::string ReadContainer(const std::string& path);

// Writes `payload` as the container FILE ("-": standard output).
void WriteContainer(const std::string& path, std::string payload, std::ostream& out);

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_CONTAINER_FILE_H_
