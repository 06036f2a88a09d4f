// report.cpp -- making a file's text safe to show in a message on the terminal
#include <cstdio>

#include "shell/shell.h"

std::string printable(const std::string& text) {
  std::string shown;
  for (unsigned char c : text) {
    if (c == '\\') {
      shown += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      shown += escape;
    } else {
      shown += char(c);
    }
  }
  return shown;
}
