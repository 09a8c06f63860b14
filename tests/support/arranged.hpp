#pragma once

#include "model/model.hpp"

namespace tessarim::testing {

// The open document, for a test to set up, or to change as a file on disk or another program
// would: the program itself writes it only through edits, reads and installs.
inline Document& arranged(Model& model) {
  return const_cast<Document&>(model.document());
}

}  // namespace tessarim::testing
