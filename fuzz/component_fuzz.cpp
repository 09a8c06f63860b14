// Feeds arbitrary bytes to the component file reader. Beyond the sanitizers' checks, lists the
// reader accepts must survive writing: written, read back (whole) and written again, they give
// the same bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/component_file.hpp"
#include "model/document_read.hpp"
#include "model/model.hpp"
#include "model/read_report.hpp"

namespace {

using namespace tessarim;

void require(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // No module is loaded, so the copied module values are written as zeros: the model is only the
  // holder of the two lists, and too large to build for every input.
  static const std::unique_ptr<DocumentRead> read = std::make_unique<DocumentRead>();
  Model& model = read->model();
  Document& d = read->document();
  std::string_view text{reinterpret_cast<const char*>(data), size};

  KeptReadReport report;
  bool modified = false;
  if (parseComponents(text, d.connectors, d.components, modified, report) !=
      ComponentParseResult::ok) {
    return 0;
  }
  const std::string written = formatComponents(model);
  const std::size_t connectorCount = d.connectors.size();
  std::vector<std::size_t> dependencyCounts;
  for (const Component& c : d.components) dependencyCounts.push_back(c.dependencies.size());

  std::string endsEarly;
  require(parseComponents(written, d.connectors, d.components, modified, report, {}, &endsEarly) ==
          ComponentParseResult::ok);
  require(endsEarly.empty());
  require(d.connectors.size() == connectorCount);
  require(d.components.size() == dependencyCounts.size());
  for (std::size_t i = 0; i < dependencyCounts.size(); ++i) {
    require(d.components[i].dependencies.size() == dependencyCounts[i]);
  }
  require(formatComponents(model) == written);
  return 0;
}
