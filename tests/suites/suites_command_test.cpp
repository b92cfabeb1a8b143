// test-scenes, sweep, sweep-merge and sweep-plot through the real binary: what they print,
// the files they write and their exit statuses.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "app/app_fixture.h"

namespace sc::test {
namespace {

// Runs the built program as a child process and judges it by its exit status, its two output
// streams and the files it leaves. Sugarcorn passes one command to the shell and returns a Said,
// while Sweep builds the arguments of the sweep that several tests repeat. Each test has its own
// FileFolder for captured streams and written files; the scenes and fixtures come from the source
// tree. An uninterrupted, unsharded sweep serves as the reference that the parallel, merged and
// resumed ones must equal byte for byte.
const std::string kSource = SC_SOURCE_DIR;
const std::string kMixed = kSource + "/tests/suites/fixtures/mixed";
const std::string kFarm = kSource + "/scenes/farm.json";
// The single quotes are for the shell, since the command line goes through std::system.
const std::string kSpeed = "'Player:CharacterMover.speed=2,8'";
const std::string kTurn = "'Player:CharacterMover.turnSpeed=360,720'";

// The -1 start value matches no status a test expects.
struct Said {
  int status = -1;
  std::string out, err;
  // getline gives no extra empty entry after a final newline, so the size is the number of lines
  // printed.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

// Binary mode keeps the bytes as written, which the whole-file comparisons need. A file that
// cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Both capture files are overwritten by the next call in the same folder, so their text is copied
// into the result at once. The arguments reach the shell as they stand: a value with a space must
// bring its own quotes, as 'glasses filled' does.
Said Sugarcorn(const FileFolder& folder, const std::string& args) {
  std::string out = folder.Path("said.out"), err = folder.Path("said.err");
  // std::system returns a wait status, not the exit code. An exit with 2 is unpacked to 2;
  // anything but a normal exit becomes -1.
  int raw = std::system((std::string(SC_BINARY) + " " + args + " >" + out + " 2>" + err).c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
}

// Two speeds, two turn speeds and two seeds make 2 x 2 x 2 = 8 runs, the number the progress
// checks look for.
std::string Sweep(const std::string& more) {
  return "sweep " + kFarm + " --vary " + kSpeed + " --vary " + kTurn + " --seeds 2 --seconds 3 " +
         more;
}

// Three jobs work on four cases, yet the lines must come as fails, more/broken, more/lonely,
// passes, whichever case finishes first.
TEST(TestScenes, MixedFolderTellsEachCaseInNameOrder) {
  FileFolder folder;
  std::string junit = folder.Path("results.xml");
  Said s = Sugarcorn(folder, "test-scenes " + kMixed + " -j 3 --junit " + junit +
                                 " --keep-traces " + folder.Path("traces"));
  EXPECT_EQ(s.status, 2) << s.err;  // a broken case outranks a failed one
  std::vector<std::string> lines = s.Lines();
  // Four cases and the total. This is an ASSERT because the checks below index into the lines.
  ASSERT_EQ(lines.size(), 5u) << s.out;
  // rfind with position 0 tries only the start of the line, so a result of 0 means "begins with".
  // The text stops at the bracket, leaving what follows it unchecked.
  EXPECT_EQ(lines[0].rfind("FAILED  " + kMixed + "/fails  (", 0), 0u) << lines[0];
  // Where the failed expectation stands in its script, and what it read and wanted.
  EXPECT_NE(lines[0].find("fails.script.json:7:5: expectation failed (steps[2])"),
            std::string::npos)
      << lines[0];
  EXPECT_NE(lines[0].find("\"value\":\"<changed & wrong>\",\"wanted\":\"ready\""),
            std::string::npos);
  EXPECT_EQ(lines[1].rfind("FAILED  " + kMixed + "/more/broken  (", 0), 0u);
  EXPECT_NE(lines[1].find("broken.script.json:4:26:"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("did you mean \"text\""), std::string::npos);
  EXPECT_NE(lines[2].find("lonely.scene.json: no script beside it"), std::string::npos);
  EXPECT_EQ(lines[3].rfind("ok      " + kMixed + "/passes  (", 0), 0u);
  EXPECT_EQ(lines[4], "1 passed, 3 failed");

  std::string xml = ReadFile(junit);
  // The text output counts three failed; the XML splits them into one failure, the unmet
  // expectation, and two errors, the broken script and the scene without a script.
  EXPECT_NE(xml.find("<testsuites tests=\"4\" failures=\"1\" errors=\"2\""), std::string::npos);
  EXPECT_NE(xml.find("&lt;changed &amp; wrong&gt;"), std::string::npos);
  EXPECT_EQ(xml.find("<changed"), std::string::npos);
  EXPECT_NE(xml.find("<error message=\"" + kMixed + "/more/lonely.scene.json"), std::string::npos);
  // The trace's tail, through to its summary, is the passing case's output too.
  EXPECT_NE(xml.find("&quot;summary&quot;:{&quot;frames&quot;:10"), std::string::npos);
  // A kept trace is named after the case's path without its leading slash, the other slashes
  // turned to underscores: /a/mixed/fails gives a_mixed_fails.trace.jsonl.
  std::string flat = kMixed.substr(1) + "_fails.trace.jsonl";
  for (char& c : flat) c = c == '/' ? '_' : c;
  EXPECT_NE(ReadFile(folder.Path("traces") + "/" + flat).find("\"summary\""), std::string::npos);
}

// The rows fix three statuses: 0 when the cases pass, 1 when an expectation fails, 2 when a case
// cannot be played or the arguments are bad. Shards count from 0, so 2/2 is out of range.
TEST(TestScenes, StatusTellsPassFailAndBadInput) {
  FileFolder folder;
  struct Case {
    std::string args;
    int status;
    std::string said;  // in the output, or the errors when the arguments are bad
  } cases[] = {
      {kMixed + "/passes.scene.json", 0, "1 passed, 0 failed"},
      {kMixed + "/fails.scene.json", 1, "0 passed, 1 failed"},
      // An explicit pair: the scene passes with the other script.
      {kMixed + "/fails.scene.json --script " + kMixed + "/passes.script.json", 0,
       "1 passed, 0 failed"},
      {kMixed + "/more", 2, "0 passed, 2 failed"},
      {kMixed + "/nothing-here", 2, "no such file or folder"},
      {"--script " + kMixed + "/passes.script.json", 2, "SCENE --script SCRIPT"},
      {kMixed + " --shard 2/2", 2, "I/N"},
      {kMixed + " --frobnicate", 2, "unknown option --frobnicate"},
      {"", 2, "give folders"},
  };
  for (const Case& c : cases) {
    Said s = Sugarcorn(folder, "test-scenes " + c.args);
    EXPECT_EQ(s.status, c.status) << c.args << "\n" << s.out << s.err;
    EXPECT_NE((s.out + s.err).find(c.said), std::string::npos) << c.args << "\n" << s.out << s.err;
  }
}

TEST(TestScenes, ShardsShareTheCasesBetweenThem) {
  FileFolder folder;
  // A multiset, so that a case played by two shards counts twice and breaks the equality; a set
  // would hide it.
  std::multiset<std::string> seen;
  std::string scenarios = kSource + "/tests/scenarios";
  Said whole = Sugarcorn(folder, "test-scenes " + scenarios);
  EXPECT_EQ(whole.status, 0) << whole.out << whole.err;
  std::vector<std::string> all = whole.Lines();
  for (int i = 0; i < 3; ++i) {
    Said s = Sugarcorn(folder, "test-scenes " + scenarios + " --shard " + std::to_string(i) + "/3");
    EXPECT_EQ(s.status, 0);
    std::vector<std::string> lines = s.Lines();
    ASSERT_FALSE(lines.empty());
    // The last line is the total, not a case, so the loop stops before it. Each other line is cut
    // at the bracket, leaving the verdict and the name to compare.
    for (size_t k = 0; k + 1 < lines.size(); ++k)
      seen.insert(lines[k].substr(0, lines[k].find("  (")));
  }
  std::multiset<std::string> expected;
  for (size_t k = 0; k + 1 < all.size(); ++k) expected.insert(all[k].substr(0, all[k].find("  (")));
  EXPECT_EQ(seen, expected);
  // Keeps the equality from passing on an empty or nearly empty folder.
  EXPECT_GT(expected.size(), 10u);
}

TEST(Sweep, SameBytesWhateverTheJobsAndTheShards) {
  FileFolder folder;
  std::string one = folder.Path("one.csv"), many = folder.Path("many.csv");
  Said a = Sugarcorn(folder, Sweep("-j 1 --out " + one));
  ASSERT_EQ(a.status, 0) << a.err;
  Said b = Sugarcorn(folder, Sweep("-j 5 --out " + many));
  ASSERT_EQ(b.status, 0) << b.err;
  std::string whole = ReadFile(one);
  EXPECT_EQ(ReadFile(many), whole);
  EXPECT_NE(b.err.find("sugarcorn sweep: 8/8 runs"), std::string::npos) << b.err;

  std::istringstream in(whole);
  std::string header, row;
  std::getline(in, header);
  EXPECT_EQ(header.rfind("run,Player:CharacterMover.speed,Player:CharacterMover.turnSpeed,seed,"
                         "crops cut,",
                         0),
            0u)
      << header;
  // The commas on both sides make this a match on the whole column name.
  for (const char* column : {",glasses filled,", ",deliveries corn,", ",faults,", ",frames,"}) {
    EXPECT_NE(header.find(column), std::string::npos) << column;
  }
  // The seed changes fastest: runs 0 and 1 share speed 2 and turn speed 360 and differ only in
  // seeds 1 and 2.
  std::getline(in, row);
  EXPECT_EQ(row.rfind("0,2,360,1,", 0), 0u) << row;
  std::getline(in, row);
  EXPECT_EQ(row.rfind("1,2,360,2,", 0), 0u) << row;

  std::string merge = "sweep-merge";
  for (int i = 0; i < 3; ++i) {
    std::string part = folder.Path("part" + std::to_string(i) + ".csv");
    Said s = Sugarcorn(folder, Sweep("--shard " + std::to_string(i) + "/3 --out " + part));
    ASSERT_EQ(s.status, 0) << s.err;
    merge += " " + part;
  }
  Said merged = Sugarcorn(folder, merge);
  EXPECT_EQ(merged.status, 0) << merged.err;
  // Without --out the merge prints its table, so the standard output is what must equal the single
  // file.
  EXPECT_EQ(merged.out, whole);
}

TEST(Sweep, ResumeMakesOnlyTheMissingRuns) {
  FileFolder folder;
  std::string whole = folder.Path("whole.csv"), cut = folder.Path("cut.csv");
  ASSERT_EQ(Sugarcorn(folder, Sweep("--out " + whole)).status, 0);
  std::string text = ReadFile(whole);
  // Three rows and a half: an interruption in the middle of a write.
  size_t at = 0;
  // Four newlines pass the header and runs 0 to 2, leaving `at` on the first character of run 3.
  // Seven more characters are then kept as the half row.
  for (int i = 0; i < 4; ++i) at = text.find('\n', at) + 1;
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next command opens it.
  std::ofstream(cut, std::ios::binary) << text.substr(0, at + 7);
  Said again = Sugarcorn(folder, Sweep("--out " + cut));
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.err.find("--resume"), std::string::npos);
  Said resumed = Sugarcorn(folder, Sweep("--out " + cut + " --resume"));
  EXPECT_EQ(resumed.status, 0) << resumed.err;
  EXPECT_NE(resumed.err.find("8/8 runs"), std::string::npos) << resumed.err;
  // Equality shows that the half row was replaced and not kept or doubled.
  EXPECT_EQ(ReadFile(cut), text);
  // Another sweep's file is not resumed into.
  Said other = Sugarcorn(
      folder, "sweep " + kFarm + " --vary " + kSpeed + " --seconds 3 --out " + cut + " --resume");
  EXPECT_EQ(other.status, 2);
  EXPECT_NE(other.err.find("cut.csv:2: this row is not the next run"), std::string::npos)
      << other.err;
  EXPECT_EQ(ReadFile(cut), text);
}

TEST(Sweep, BadVaryStopsBeforeAnyRun) {
  FileFolder folder;
  struct Case {
    std::string vary, said;
  } cases[] = {
      {"'Player:CharacterMover.sped=1'", "did you mean \"speed\""},
      {"'Playr:CharacterMover.speed=1'", "did you mean \"Player\""},
      {"'Player:CharacterMovr.speed=1'", "did you mean \"CharacterMover\""},
      {"'Player:CharacterMover.speed=1,fast'", "expected a number, found \"fast\""},
      {"'Player:CharacterMover.speed'", "expected PATH=VALUE"},
  };
  for (const Case& c : cases) {
    std::string out = folder.Path("never.csv");
    Said s = Sugarcorn(folder, "sweep " + kFarm + " --vary " + c.vary + " --out " + out);
    EXPECT_EQ(s.status, 2) << c.vary;
    EXPECT_NE(s.err.find(c.said), std::string::npos) << c.vary << "\n" << s.err;
    // No progress text and no output file together show that the path and values were checked
    // before anything was started or created.
    EXPECT_EQ(s.err.find("runs,"), std::string::npos) << "a run started: " << s.err;
    EXPECT_FALSE(std::filesystem::exists(out)) << c.vary;
  }
  Said seeds = Sugarcorn(folder, "sweep " + kFarm + " --seeds 0");
  EXPECT_EQ(seeds.status, 2);
  Said shard = Sugarcorn(folder, "sweep " + kFarm + " --shard 1/1");
  EXPECT_EQ(shard.status, 2);
}

TEST(SweepMerge, RefusesFilesOfOtherSweeps) {
  FileFolder folder;
  std::string a = folder.Write("a.csv", "run,A.x,seed,faults\n0,1,1,0\n1,2,1,0\n");
  std::string b = folder.Write("b.csv", "run,B.y,seed,faults\n2,1,1,0\n");
  std::string clash = folder.Write("c.csv", "run,A.x,seed,faults\n1,2,1,5\n");
  std::string cut = folder.Write("d.csv", "run,A.x,seed,faults\n2,3,1");
  // Out of order and sharing run 1 with a.csv, with equal figures. The merge must sort by run and
  // write the shared row once, giving 0, 1, 2, 3.
  std::string more = folder.Write("e.csv", "run,A.x,seed,faults\n1,2,1,0\n3,4,1,0\n2,3,1,0\n");
  struct Case {
    std::string files;
    int status;
    std::string said;
  } cases[] = {
      {a + " " + b, 2, "its columns differ"},
      {a + " " + clash, 2, "run 1 is in two files with other figures"},
      {a + " " + cut, 2, "cut off"},
      {a + " " + folder.Path("none.csv"), 2, "cannot read"},
      {more + " " + a, 0, "run,A.x,seed,faults\n0,1,1,0\n1,2,1,0\n2,3,1,0\n3,4,1,0\n"},
  };
  for (const Case& c : cases) {
    Said s = Sugarcorn(folder, "sweep-merge " + c.files);
    EXPECT_EQ(s.status, c.status) << c.files << s.err;
    // A refusal is explained on the error stream, while a success prints the table on the standard
    // one.
    EXPECT_NE((c.status ? s.err : s.out).find(c.said), std::string::npos) << s.out << s.err;
  }
}

TEST(SweepPlot, PointsAndBarsForEachValue) {
  FileFolder folder;
  // Value 1 has figures 2 and 4, so mean 3; value 10 has 7 twice, so its range is 7 to 7. The
  // value <5> is not a number and must appear escaped as a label.
  std::string csv =
      folder.Write("r.csv",
                   "run,A.x,seed,glasses filled\n0,1,1,2\n1,1,2,4\n2,10,1,7\n3,10,2,7\n"
                   "4,<5>,1,1\n5,<5>,2,1\n");
  std::string svg = folder.Path("p.svg");
  Said s = Sugarcorn(folder, "sweep-plot " + csv + " --x A.x --y 'glasses filled' -o " + svg);
  ASSERT_EQ(s.status, 0) << s.err;
  std::string text = ReadFile(svg);
  EXPECT_EQ(text.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_NE(text.find("<title>1: mean 3, 2 to 4 over 2 runs</title>"), std::string::npos) << text;
  EXPECT_NE(text.find("<title>10: mean 7, 7 to 7 over 2 runs</title>"), std::string::npos);
  EXPECT_NE(text.find(">&lt;5&gt;</text>"), std::string::npos);
  EXPECT_EQ(text.find("<5>"), std::string::npos);

  // The column is "glasses filled"; its first word alone must not match.
  Said missing = Sugarcorn(folder, "sweep-plot " + csv + " --x A.x --y glasses -o " + svg);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("--y 'glasses': no such column"), std::string::npos);
  std::string words = folder.Write("w.csv", "run,A.x,seed,f\n0,1,1,lots\n");
  Said notNumber = Sugarcorn(folder, "sweep-plot " + words + " --x A.x --y f -o " + svg);
  EXPECT_EQ(notNumber.status, 2);
  // The header counts as row 1, so the only data row is row 2.
  EXPECT_NE(notNumber.err.find("row 2"), std::string::npos);
}

}  // namespace
}  // namespace sc::test
