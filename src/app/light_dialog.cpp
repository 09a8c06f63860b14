/*
 * Builds the light dialog and moves a LightValues between its widgets in both directions. The
 * constructor lays out the widgets, wires the buttons and ends with display, which fills every
 * widget and stores what it showed in values_. values() reads the widgets back over a copy of
 * values_, so a field that does not read as a number, or no chosen type, falls back to what was
 * last shown. The sequence, colour and "Default" buttons go through values(), change the copy and
 * call display, so text typed so far is kept.
 */
#include "light_dialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace tessarim {
namespace {

// The effect types in the order of their buttons.
struct EffectType {
  const char* label;
  // The number LightValues::effectType holds for this button; display compares it exactly, so only
  // these five values select a button.
  float value;
};
constexpr std::array<EffectType, 5> effectTypes{
    {{"Point", 0}, {"Beam", 2}, {"Strobe", 0.5f}, {"Bulb", 1}, {"Rotating", 1.5f}}};

// Three decimals, so 0.5 is shown as "0.500".
QString number(float value) {
  return QString::asprintf("%.3f", static_cast<double>(value));
}

// The text as a number, or the value it had when the text does not read as one.
float readNumber(const QLineEdit* edit, float kept) {
  bool ok = false;
  const float read = edit->text().trimmed().toFloat(&ok);
  return ok ? read : kept;
}

// Swaps the low and high bytes and drops the top byte, so 0xFF112233 becomes 0x00332211; applying
// it again gives back the colour without alpha.
std::uint32_t chooserColour(std::uint32_t argb) {
  return (argb & 0xFF) << 16 | (argb & 0xFF00) | (argb >> 16 & 0xFF);
}

}  // namespace

LightDialog::LightDialog(const LightValues& values, ColourChooser chooseColour, QWidget* parent)
    : QDialog(parent), values_(values), chooseColour_(std::move(chooseColour)) {
  setWindowTitle("Light Effect Properties");
  auto* layout = new QVBoxLayout(this);

  auto* sequencer = new QGroupBox("Sequencer");
  auto* row = new QHBoxLayout(sequencer);
  row->setSpacing(2);
  // Box k shows bit k of the sequence, named Box1 to Box32.
  for (std::size_t k = 0; k < boxes_.size(); ++k) {
    boxes_[k] = new QCheckBox;
    boxes_[k]->setObjectName(QString("Box%1").arg(k + 1));
    row->addWidget(boxes_[k]);
  }
  layout->addWidget(sequencer);
  auto* sequenceButtons = new QHBoxLayout;
  auto* all = new QPushButton("Select &All");
  auto* none = new QPushButton("&Clear All");
  auto* colour = new QPushButton("Color");
  for (QPushButton* b : {all, none, colour}) {
    b->setAutoDefault(false);
    sequenceButtons->addWidget(b);
  }
  sequenceButtons->addStretch();
  layout->addLayout(sequenceButtons);

  auto* effect = new QGroupBox("Effect Type");
  auto* effectRow = new QHBoxLayout(effect);
  // Button k stands for effectTypes[k]; display and values() both rely on this order.
  for (std::size_t k = 0; k < types_.size(); ++k) {
    types_[k] = new QRadioButton(effectTypes[k].label);
    effectRow->addWidget(types_[k]);
  }
  layout->addWidget(effect);

  auto* fields = new QGridLayout;
  const char* axes[] = {"X", "Y", "Z"};
  fields->addWidget(new QLabel("Normal"), 0, 0);
  // Axis a puts its label in column 1 + 2a and its field in 2 + 2a, so X uses columns 1 and 2, Y 3
  // and 4, Z 5 and 6.
  for (int a = 0; a < 3; ++a) {
    normal_[static_cast<std::size_t>(a)] = new QLineEdit;
    normal_[static_cast<std::size_t>(a)]->setObjectName(QString("Normal") + axes[a]);
    fields->addWidget(new QLabel(axes[a]), 0, 1 + 2 * a);
    fields->addWidget(normal_[static_cast<std::size_t>(a)], 0, 2 + 2 * a);
  }
  seconds_ = new QLineEdit;
  seconds_->setObjectName("Seconds");
  attached_ = new QLineEdit;
  attached_->setObjectName("Attached");
  // The seconds field shares column 2 with the X field, so the two rows line up.
  fields->addWidget(new QLabel("Seconds/Cycle"), 1, 0);
  fields->addWidget(seconds_, 1, 2);
  fields->addWidget(new QLabel("Attached"), 1, 3);
  fields->addWidget(attached_, 1, 4);
  layout->addLayout(fields);

  auto* buttons = new QDialogButtonBox;
  // Not auto-default, so Enter in a field still reaches OK rather than resetting the values.
  QPushButton* defaults = buttons->addButton("Default", QDialogButtonBox::ResetRole);
  defaults->setAutoDefault(false);
  buttons->addButton(QDialogButtonBox::Ok)->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel);
  layout->addWidget(buttons);

  // The sequence buttons and "Default" change what is shown at once; the typed fields are read
  // first so that they are not lost.
  const auto change = [this](const std::function<void(LightValues&)>& how) {
    LightValues now = this->values();
    how(now);
    display(now);
  };
  connect(all, &QPushButton::clicked, this,
          [change] { change([](LightValues& v) { v.sequence = 0xFFFFFFFF; }); });
  connect(none, &QPushButton::clicked, this,
          [change] { change([](LightValues& v) { v.sequence = 0; }); });
  connect(defaults, &QPushButton::clicked, this, [change] { change(resetLightValues); });
  connect(colour, &QPushButton::clicked, this, [this, change] {
    if (!chooseColour_) return;
    // Starts from values_, the colour last shown, since no widget holds the colour.
    const std::optional<std::uint32_t> chosen = chooseColour_(chooserColour(values_.colour));
    if (!chosen) return;
    // The chooser has no alpha: a chosen colour is opaque.
    change([&](LightValues& v) { v.colour = 0xFF000000u | chooserColour(*chosen); });
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  display(values_);
}

void LightDialog::display(const LightValues& values) {
  values_ = values;
  // A sequence of 0b101 checks Box1 and Box3.
  for (std::size_t k = 0; k < boxes_.size(); ++k) boxes_[k]->setChecked(values.sequence >> k & 1u);
  // A type no button names leaves every button clear.
  for (QRadioButton* b : types_) b->setAutoExclusive(false);
  for (std::size_t k = 0; k < types_.size(); ++k)
    types_[k]->setChecked(effectTypes[k].value == values.effectType);
  for (QRadioButton* b : types_) b->setAutoExclusive(true);
  for (std::size_t a = 0; a < 3; ++a) normal_[a]->setText(number(values.normal[a]));
  seconds_->setText(number(values.secondsPerCycle));
  attached_->setText(QString::number(values.attached));
}

LightValues LightDialog::values() const {
  LightValues v = values_;
  // Rebuilt from the boxes alone, so an unchecked box always clears its bit.
  v.sequence = 0;
  for (std::size_t k = 0; k < boxes_.size(); ++k) {
    if (boxes_[k]->isChecked()) v.sequence |= 1u << k;
  }
  for (std::size_t k = 0; k < types_.size(); ++k) {
    if (types_[k]->isChecked()) v.effectType = effectTypes[k].value;
  }
  for (std::size_t a = 0; a < 3; ++a) v.normal[a] = readNumber(normal_[a], v.normal[a]);
  v.secondsPerCycle = readNumber(seconds_, v.secondsPerCycle);
  bool ok = false;
  // Text that does not read as a whole number keeps the attached group last shown.
  const int group = attached_->text().trimmed().toInt(&ok);
  if (ok) v.attached = static_cast<std::int16_t>(group);
  return v;
}

}  // namespace tessarim
