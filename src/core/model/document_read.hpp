#pragma once

#include <memory>
#include <utility>

#include "model/model.hpp"

namespace tessarim {

// A document being read, in a model of its own that nothing shows and no history keeps: the
// reader writes it freely. The open model changes only when the read is installed whole, so a
// read that fails on the way leaves the open document untouched. The model lives on the heap: it
// is large, and reads are made in deep call chains.
class DocumentRead {
 public:
  DocumentRead() : model_(std::make_unique<Model>()) {}
  // A fresh model with the program's own settings and view options.
  explicit DocumentRead(const Settings& settings) : DocumentRead() { model_->settings = settings; }
  // Starts from a document (a merge adds to the open one, moved out of the edit that keeps it)
  // and the file status beside it.
  DocumentRead(Document&& document, const DocumentStatus& status) : DocumentRead() {
    model_->document_ = std::move(document);
    model_->status = status;
  }
  DocumentRead(const Document& document, const DocumentStatus& status) : DocumentRead() {
    model_->document_ = document;
    model_->status = status;
  }

  Model& model() { return *model_; }
  const Document& document() const { return model_->document(); }
  Document& document() { return model_->document_; }
  DocumentStatus& status() { return model_->status; }

  // The open model becomes the read one, whole: document, file status, selection and what is
  // derived from them. Everything shown follows; the caller clears the edit history.
  friend void install(Model& open, DocumentRead&& read) {
    open = std::move(*read.model_);
    noteChanges(open, Change::geometry | Change::selection | Change::title | Change::menus |
                          Change::textures);
  }

 private:
  std::unique_ptr<Model> model_;
};

}  // namespace tessarim
