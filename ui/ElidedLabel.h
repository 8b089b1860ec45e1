#pragma once

#include <QLabel>
#include <QString>

// A one-line label for a text that may be longer than its box, such as a
// file name: it shows the text whole when it fits, otherwise with its middle
// left out ("long…name.txt"), and again whole when the box widens.
class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  using QLabel::QLabel;

  void SetFullText(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowFitting();

  QString full_;
};
