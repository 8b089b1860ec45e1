#pragma once

#include <functional>
#include <string>
#include <utility>

// A one-line field's text with its change handler. As in a window toolkit,
// setting the text runs the handler when, and only when, the text differs.
class TextField {
 public:
  explicit TextField(std::string text) : text_(std::move(text)) {}

  const std::string& Text() const { return text_; }

  void SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (changed_) changed_();
  }

  void SetChangeHandler(std::function<void()> changed) { changed_ = std::move(changed); }

 private:
  std::string text_;
  std::function<void()> changed_;
};
