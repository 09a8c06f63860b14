#pragma once

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tessarim::testing {

// Runs `act` on the next modal widget once it is shown; a modal `skip` is passed over. The
// dialog's own event loop runs the timer, so `act` drives it as a user would.
inline void whenModal(std::function<void(QWidget*)> act, QWidget* skip = nullptr) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, act, skip] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != skip) {
      poll->stop();
      poll->deleteLater();
      act(modal);
    }
  });
  poll->start();
}

// The dialog's push button showing `text`; nullptr when it has none.
inline QPushButton* button(QWidget* dialog, const QString& text) {
  for (auto* b : dialog->findChildren<QPushButton*>()) {
    if (b->text() == text) return b;
  }
  return nullptr;
}

}  // namespace tessarim::testing
