/*
 * Draws the editor's scene in an OpenGL widget and passes pointer and wheel input to the editor.
 * Qt's initializeGL, resizeGL and paintGL drive deviceCreated, deviceLost and deviceReset,
 * deviceDestroyed and frameRender. deviceLive_ tracks whether a renderer exists, and the
 * destructor and the context's teardown handler release it while the context is current. Textures
 * come from prepareTextures: while the device lives they go straight onto it; otherwise they are
 * decoded and queued until it lives again. Overlay sliders and their captions are child widgets
 * that write into the editor's slider positions, and they are shown and hidden from the view
 * settings on every paint.
 */
#include "viewport.hpp"

#include <QDateTime>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QSlider>
#include <QWheelEvent>
#include <optional>

#include "editor/editor.hpp"
#include "editor/frame.hpp"
#include "editor/pointer_edits.hpp"
#include "editor/status_text.hpp"
#include "gl/scene_renderer.hpp"
#include "model/model.hpp"
#include "platform/ui.hpp"
#include "render/sliders.hpp"

namespace tessarim {
namespace {

QColor colourOf(std::uint32_t argb) {
  // Alpha comes from the top byte. For example, 0x80FF0000 gives red 255, green 0, blue 0 and
  // alpha 128.
  return QColor(static_cast<int>(argb >> 16 & 0xFF), static_cast<int>(argb >> 8 & 0xFF),
                static_cast<int>(argb & 0xFF), static_cast<int>(argb >> 24));
}

// Fonts of the plates, registered from TempPath. Only the nameplate uses them, so a missing file
// is said once on the error stream rather than stopping the start with a box.
void registerPlateFonts(const Editor& editor) {
  // A static flag, so the fonts are registered once per process, even though deviceCreated calls
  // this each time a device is created.
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* file : {"LicensePlate.ttf", "rcaf6-GIMP.ttf"}) {
    const QString path = QString::fromStdString(editor.user.tempPath) + "/" + file;
    // addApplicationFont returns -1 when the file cannot be loaded.
    if (QFontDatabase::addApplicationFont(path) < 0) {
      qWarning("Could not load the plate font %s; plates are drawn without it.", qPrintable(path));
    }
  }
}

}  // namespace

ViewportWidget::ViewportWidget(Editor& editor, QWidget* parent)
    : QOpenGLWidget(parent), editor_(editor), renderer_(std::make_unique<SceneRenderer>()) {
  QSurfaceFormat format;
  // An OpenGL 3.3 core profile with a 24-bit depth buffer and an 8-bit stencil buffer.
  format.setVersion(3, 3);
  format.setProfile(QSurfaceFormat::CoreProfile);
  format.setDepthBufferSize(24);
  format.setStencilBufferSize(8);
  setFormat(format);
  setFocusPolicy(Qt::StrongFocus);
  // Without mouse tracking, moves with no button held would not reach mouseMoveEvent, so the
  // pointer position would not follow a resting hover.
  setMouseTracking(true);

  for (int k = 0; k < sliderCount; ++k) {
    const SliderLayout& layout = sliderLayouts[k];
    captions_[k] = new QLabel(this);
    captions_[k]->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    captions_[k]->resize(layout.captionWidth, captionHeight);
    sliders_[k] = new QSlider(Qt::Horizontal, this);
    sliders_[k]->setRange(layout.minimum, layout.maximum);
    sliders_[k]->setValue(editor_.frame.sliders.position[k]);
    sliders_[k]->resize(sliderWidth, sliderHeight);
    // Without focus, the sliders never take the arrow keys from the view and the window's key
    // filter.
    sliders_[k]->setFocusPolicy(Qt::NoFocus);
    // Each move writes the editor's position for slider k and schedules a repaint.
    connect(sliders_[k], &QSlider::valueChanged, this, [this, k](int value) {
      editor_.frame.sliders.position[k] = value;
      update();
    });
  }
  // Sets each slider's visibility and caption before the first paint.
  updateSliders();
}

ViewportWidget::~ViewportWidget() {
  // The context outlives this part of the widget: its goodbye must not call back into it.
  if (context()) disconnect(context(), nullptr, this, nullptr);
  // Releases the renderer's resources here, with the context current, while the widget still
  // exists.
  if (deviceLive_) {
    makeCurrent();
    deviceLost();
    deviceDestroyed();
    doneCurrent();
  }
}

QString ViewportWidget::rendererName() const {
  return QString::fromStdString(renderer_->rendererName());
}

void ViewportWidget::sampleMemory() {
  residentBytes_ = residentMemoryBytes();
}

bool ViewportWidget::texturesDue() const {
  return tessarim::texturesDue(editor_, textureNames_);
}

bool ViewportWidget::prepareTextures() {
  if (!texturesDue()) return false;
  if (deviceLive_) {
    // Straight onto the device, each image freed once it is there: a city's maps would not all
    // fit in memory at once.
    makeCurrent();
    // Uploads queued while there was no device are applied first, then new textures are read
    // straight onto the device. The method returns true when any record was prepared.
    renderer_->applyQueuedTextures();
    const std::size_t records =
        tessarim::prepareTextures(editor_, textureNames_, decoder_, renderer_->textureTarget());
    doneCurrent();
    return records > 0;
  }
  // With no device, images are decoded into memory and queued; the next call with a live device
  // puts them on the device.
  TextureUploads uploads = tessarim::prepareTextures(editor_, textureNames_, decoder_);
  if (uploads.empty()) return false;
  renderer_->queueTextures(std::move(uploads));
  return true;
}

void ViewportWidget::initializeGL() {
  initializeOpenGLFunctions();
  // A widget moved to another window gets a new context; the old one's resources go with it.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
    if (!deviceLive_) return;
    makeCurrent();
    deviceLost();
    deviceDestroyed();
    doneCurrent();
  });
  // The renderer is created before the first reset, which needs it to size its buffers.
  deviceCreated();
  deviceReset(width(), height());
}

void ViewportWidget::resizeGL(int w, int h) {
  // Qt can resize the widget before initializeGL; in that case the reset waits for initializeGL.
  if (!deviceLive_) return;
  deviceLost();
  deviceReset(w, h);
}

void ViewportWidget::paintGL() {
  frameRender();
  if (!firstFrameDrawn_) {
    firstFrameDrawn_ = true;
    // Runs once, after the first complete frame.
    if (onFirstFrame) onFirstFrame();
  }
}

void ViewportWidget::deviceCreated() {
  registerPlateFonts(editor_);
  renderer_->create(editor_.user.tempPath);
  deviceLive_ = true;
}

void ViewportWidget::deviceReset(int width, int height) {
  const qreal scale = devicePixelRatioF();
  // Scales to device pixels for the renderer. For example, a width of 800 at a ratio of 1.5 gives
  // 1200.
  const int w = static_cast<int>(width * scale), h = static_cast<int>(height * scale);
  renderer_->reset(w, h, defaultFramebufferObject());
  editor_.frame.camera.aspect =
      static_cast<float>(std::max(w, 1)) / static_cast<float>(std::max(h, 1));
  editor_.frame.camera.projection = viewportProjection(editor_.frame.camera.aspect);
  // Pointers speak in the widget's own pixels.
  editor_.frame.camera.viewport = {
      0, 0, static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1)), 0, 1};
  // Everything held by the device reloads and rebuilds on the next frame.
  noteChanges(editor_.model(), Change::textures | Change::geometry);
  // The sliders sit relative to the bottom edge, so every resize moves them.
  placeSliders();
}

void ViewportWidget::deviceLost() {}

void ViewportWidget::deviceDestroyed() {
  renderer_->destroy();
  // The pass starts again from nothing: every texture is read again for the next device.
  textureNames_ = TextureNames{};
  editor_.frame.mapsLoaded = {};
  deviceLive_ = false;
}

void ViewportWidget::frameRender() {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  // The rate comes from the gap between two paints. For example, paints 20 ms apart give 50 fps.
  // The first paint, or a repeat within the same millisecond, leaves the rate as it was.
  if (lastPaint_ != 0 && now > lastPaint_)
    frameRate_ = 1000.0 / static_cast<double>(now - lastPaint_);
  lastPaint_ = now;

  renderer_->render(editor_);
  presentOpaque();
  // The text is painted over the finished, opaque frame.
  if (editor_.model().settings.view.statistics) drawStatus();
  // Runs on every paint, so slider visibility follows the view settings without its own trigger.
  updateSliders();
}

bool ViewportWidget::hasProblems() const {
  return renderer_->hasProblems();
}

void ViewportWidget::reportProblems() {
  // takeProblems empties the renderer's list, so each problem is shown only once.
  for (const std::string& problem : renderer_->takeProblems()) {
    editor_.session.ui.message(problem, "HLSL Error", MessageIcon::warning);
  }
}

void ViewportWidget::drawStatus() {
  StatusInputs inputs;
  inputs.frameStatistics = QStringLiteral("%1 fps (%2x%3), %4")
                               .arg(frameRate_, 0, 'f', 2)
                               .arg(width())
                               .arg(height())
                               .arg(rendererName())
                               .toStdString();
  inputs.deviceStatistics = "OpenGL 3.3 core, vertical sync on";
  inputs.residentBytes = residentBytes_;
  inputs.branchLine = editor_.currentBranchLine;
  inputs.width = width();
  inputs.height = height();
  const std::vector<StatusLine> lines =
      statusLines(editor_.model(), editor_.frame, editor_.scene, editor_.editing, inputs);

  // QPainter on this widget draws into the same frame as the renderer.
  QPainter painter(this);
  QFont large(QStringLiteral("Arial"));
  large.setPointSize(10);
  large.setWeight(QFont::Medium);
  QFont small(QStringLiteral("DejaVu Sans Mono"));
  small.setPointSize(9);
  small.setWeight(QFont::Medium);
  small.setStyleHint(QFont::Monospace);
  const int largeAscent = QFontMetrics(large).ascent(), smallAscent = QFontMetrics(small).ascent();
  for (const StatusLine& line : lines) {
    const bool isLarge = line.font == StatusFont::large;
    painter.setFont(isLarge ? large : small);
    painter.setPen(colourOf(line.colour));
    // line.y is the top of the line, but drawText places text by its baseline, so the ascent is
    // added. For example, y 10 with an ascent of 12 draws at 22.
    painter.drawText(
        QPointF(line.x, line.y + static_cast<float>(isLarge ? largeAscent : smallAscent)),
        QString::fromStdString(line.text));
  }
}

void ViewportWidget::placeSliders() {
  // sliderPanelOffset is measured up from the bottom edge of the widget.
  const int originY = height() - sliderPanelOffset;
  for (int k = 0; k < sliderCount; ++k) {
    const SliderLayout& layout = sliderLayouts[k];
    captions_[k]->move(layout.captionX, originY + layout.captionY);
    sliders_[k]->move(layout.sliderX, originY + layout.sliderY);
  }
}

void ViewportWidget::updateSliders() {
  const ViewOptions& view = editor_.model().settings.view;
  for (int k = 0; k < sliderCount; ++k) {
    const bool shown = sliderShown(static_cast<SliderId>(k), view);
    // The caption's visibility stands for both widgets of the pair. A widget is changed only when
    // its state differs, so a paint that changes nothing sets nothing.
    if (captions_[k]->isVisible() != shown) {
      captions_[k]->setVisible(shown);
      sliders_[k]->setVisible(shown);
    }
    const QString caption = QString::fromStdString(editor_.frame.sliders.caption[k]);
    if (captions_[k]->text() != caption) captions_[k]->setText(caption);
  }
}

void ViewportWidget::presentOpaque() {
  // The frame's alpha only matters while drawing; the window composes the widget by its alpha,
  // so the finished frame is made opaque, as a presented back buffer is.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

namespace {

KeyModifiers modifiersOf(const QInputEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers();
  return {held.testFlag(Qt::ControlModifier), held.testFlag(Qt::ShiftModifier),
          held.testFlag(Qt::AltModifier)};
}

// Only the left and right buttons are reported; the press and release handlers ignore any other
// button.
std::optional<PointerButton> buttonOf(const QMouseEvent& event) {
  if (event.button() == Qt::LeftButton) return PointerButton::left;
  if (event.button() == Qt::RightButton) return PointerButton::right;
  return std::nullopt;
}

}  // namespace

void ViewportWidget::mousePressEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  if (const auto button = buttonOf(*event)) {
    pointerPressed(editor_, *button, static_cast<float>(at.x()), static_cast<float>(at.y()),
                   modifiersOf(*event));
  }
  QOpenGLWidget::mousePressEvent(event);
}

void ViewportWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  if (const auto button = buttonOf(*event)) {
    pointerReleased(editor_, *button, static_cast<float>(at.x()), static_cast<float>(at.y()),
                    modifiersOf(*event));
    // The main window sets this callback to request a redraw and refresh the title and recent
    // menus. It runs only after a release of a reported button.
    if (onPointerHandled) onPointerHandled();
  }
  QOpenGLWidget::mouseReleaseEvent(event);
}

void ViewportWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  pointerMovedTo(editor_, static_cast<float>(at.x()), static_cast<float>(at.y()),
                 modifiersOf(*event));
  QOpenGLWidget::mouseMoveEvent(event);
}

void ViewportWidget::wheelEvent(QWheelEvent* event) {
  // A positive y means the wheel turned away from the user; one notch of a common wheel is 120.
  // The event is accepted so it does not reach the parent.
  wheelTurned(editor_, event->angleDelta().y());
  event->accept();
}

void ViewportWidget::leaveEvent(QEvent* event) {
  // Lets the editor drop whatever it tracked under the pointer once the pointer leaves the view.
  pointerLeft(editor_);
  QOpenGLWidget::leaveEvent(event);
}

}  // namespace tessarim
