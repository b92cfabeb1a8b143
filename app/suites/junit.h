#pragma once
// JUnit XML, the form CI servers read test results in: one <testcase> per case.
#include <iosfwd>
#include <string>
#include <vector>

namespace sc {

struct JunitCase {
  std::string name, classname;
  double seconds = 0;
  enum Outcome { Passed, Failed, Broken } outcome = Passed;  // Broken: an <error>, bad input
  std::string message;  // the first thing that went wrong, one line
  std::string details;  // everything the run said
  std::string output;   // <system-out>: the trace's last lines
};

// Text made safe inside XML text and attribute values: the five special characters as
// entities, other control characters (which XML 1.0 cannot hold) and bytes that are not
// UTF-8 as U+FFFD.
std::string XmlEscape(const std::string& text);

void WriteJunit(std::ostream& out, const std::string& suite, const std::vector<JunitCase>& cases);

}  // namespace sc
