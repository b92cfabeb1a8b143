/*
 * Writes test results as a JUnit XML report. WriteJunit first adds up the totals, then prints one
 * testcase element for each case, passing names, messages and captured output through XmlEscape.
 * That function relies on Utf8Length to tell whole characters from stray bytes, so arbitrary
 * program output cannot break the document's markup.
 */
#include "suites/junit.h"

#include <cstdio>
#include <ostream>

namespace sc {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

// The length of the UTF-8 sequence starting at `i`, or 0 when it is not one.
size_t Utf8Length(const std::string& s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  // The lead byte's high bits give the length: 0xC3 shifted right by 5 is 0x6, so two bytes. A
  // continuation byte such as 0x80 matches no pattern and gives 0.
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  // Also rejects a sequence cut off by the end of the text, which keeps the loop below within
  // bounds.
  if (n == 0 || i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) >> 6) != 0x2) return 0;
  }
  return n;
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", s);
  return buf;
}

}  // namespace

std::string XmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    size_t n = Utf8Length(text, i);
    // Only one byte is skipped, so a valid character right after a bad byte is still recognised.
    // Each bad byte gets its own replacement.
    if (n == 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    if (n > 1) {
      out.append(text, i, n);
      i += n;
      continue;
    }
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '\t':
      case '\n':
        out += static_cast<char>(c);
        break;
      // Written as a character reference because XML parsers turn a raw carriage return into a
      // line feed.
      case '\r':
        out += "&#13;";
        break;
      default:
        // XML 1.0 forbids the remaining control characters below 0x20 even as references, so they
        // are replaced; 0x7F is treated alike.
        if (c < 0x20 || c == 0x7F) {
          out += kReplacement;
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  return out;
}

void WriteJunit(std::ostream& out, const std::string& suite, const std::vector<JunitCase>& cases) {
  // Counted ahead of the output because the totals are attributes of the opening tags. Each
  // comparison adds 0 or 1.
  size_t failures = 0, errors = 0;
  double total = 0;
  for (const JunitCase& c : cases) {
    failures += c.outcome == JunitCase::Failed;
    errors += c.outcome == JunitCase::Broken;
    total += c.seconds;
  }
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out << "<testsuites tests=\"" << cases.size() << "\" failures=\"" << failures << "\" errors=\""
      << errors << "\" time=\"" << Seconds(total) << "\">\n";
  out << "  <testsuite name=\"" << XmlEscape(suite) << "\" tests=\"" << cases.size()
      << "\" failures=\"" << failures << "\" errors=\"" << errors << "\" time=\"" << Seconds(total)
      << "\">\n";
  for (const JunitCase& c : cases) {
    out << "    <testcase name=\"" << XmlEscape(c.name) << "\" classname=\""
        << XmlEscape(c.classname) << "\" time=\"" << Seconds(c.seconds) << "\">\n";
    if (c.outcome != JunitCase::Passed) {
      const char* tag = c.outcome == JunitCase::Failed ? "failure" : "error";
      out << "      <" << tag << " message=\"" << XmlEscape(c.message) << "\">"
          << XmlEscape(c.details) << "</" << tag << ">\n";
    }
    // Independent of the outcome, so a passed case can carry output as well.
    if (!c.output.empty()) {
      out << "      <system-out>" << XmlEscape(c.output) << "</system-out>\n";
    }
    out << "    </testcase>\n";
  }
  out << "  </testsuite>\n</testsuites>\n";
}

}  // namespace sc
