#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/light_values.hpp"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tessarim {

// The "Light Effect Properties" dialog: the sequencer's 32 boxes, the colour, the effect type,
// the facing normal, the cycle's length and the group the light belongs to.
class LightDialog : public QDialog {
 public:
  // chooseColour opens the colour chooser at a colour (0x00BBGGRR) and answers the chosen one.
  using ColourChooser = std::function<std::optional<std::uint32_t>(std::uint32_t initial)>;
  LightDialog(const LightValues& values, ColourChooser chooseColour, QWidget* parent = nullptr);

  // What the dialog shows, read as OK reads it: numbers that do not read keep their value, no
  // effect type chosen keeps the type.
  LightValues values() const;

 private:
  void display(const LightValues& values);

  LightValues values_;  // what "Default", "Select All", "Clear All" and the colour changed
  ColourChooser chooseColour_;
  std::array<QCheckBox*, 32> boxes_{};
  std::array<QRadioButton*, 5> types_{};
  std::array<QLineEdit*, 3> normal_{};
  QLineEdit* seconds_ = nullptr;
  QLineEdit* attached_ = nullptr;
};

}  // namespace tessarim
