#pragma once
// The tools' messages quote file names and words of the files they read. A
// control character among them would reach the user's terminal as a command,
// so every message passes through SafeMessages, which shows each one as \xHH
// (line ends and tabs pass; so does every printable UTF-8 character).
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

namespace txtools {

class SafeMessages {
 public:
  explicit SafeMessages(std::ostream& to);
  ~SafeMessages();
  SafeMessages(const SafeMessages&) = delete;
  SafeMessages& operator=(const SafeMessages&) = delete;

  // The stream to write messages to; what it is given reaches `to` as it is
  // written, controls shown.
  std::ostream& stream() { return stream_; }

 private:
  class Filter : public std::streambuf {
   public:
    explicit Filter(std::ostream& to) : to_(to) {}
    void finish();

   protected:
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    void put(unsigned char c);
    void shown(unsigned char c);
    std::ostream& to_;
    bool heldLead_ = false;  // a C2h byte, written once the next byte shows whether it led a C1 control
  };

  Filter filter_;
  std::ostream stream_;
};

// A message made whole before it is written: the text as SafeMessages writes it.
std::string ShownSafely(std::string_view text);

}  // namespace txtools
