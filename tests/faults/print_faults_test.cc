// A printer that fails part-way: the real listing pane draws on a real
// printer (a PDF file), which refuses a page at the first or a later
// StartPage or EndPage. The job is aborted and its device released, nothing
// hangs, no message shows, and the listing stays as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QPageSize>
#include <QPrinter>
#include <memory>
#include <string>
#include <vector>

#include "fault_app.h"
#include "support/temp_tree.h"

namespace tabulon::testing {
namespace {

struct JobRecord {
  std::vector<std::string> calls;
  bool released = false;
};

class FailingPrinter : public ui::QtPrintSurface {
 public:
  FailingPrinter(const QString& pdf, int fail_start, int fail_end,
                 std::shared_ptr<JobRecord> record)
      : QtPrintSurface(MakePrinter(pdf)),
        fail_start_(fail_start),
        fail_end_(fail_end),
        record_(std::move(record)) {}
  ~FailingPrinter() override { record_->released = true; }

  int StartPage() override {
    record_->calls.push_back("StartPage");
    int result = QtPrintSurface::StartPage();
    return ++starts_ == fail_start_ ? 0 : result;
  }
  int EndPage() override {
    record_->calls.push_back("EndPage");
    int result = QtPrintSurface::EndPage();
    return ++ends_ == fail_end_ ? -1 : result;
  }
  int EndDoc() override {
    record_->calls.push_back("EndDoc");
    return QtPrintSurface::EndDoc();
  }
  int AbortDoc() override {
    record_->calls.push_back("AbortDoc");
    return QtPrintSurface::AbortDoc();
  }

 private:
  static std::unique_ptr<QPrinter> MakePrinter(const QString& pdf) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return printer;
  }

  int fail_start_;
  int fail_end_;
  int starts_ = 0;
  int ends_ = 0;
  std::shared_ptr<JobRecord> record_;
};

struct PrintFault {
  const char* name;
  int fail_start;  // the n-th call fails; 0 for none
  int fail_end;
  int pages_begun;
};

class PrintFaults : public ::testing::TestWithParam<PrintFault> {};

TEST_P(PrintFaults, AbortTheJobAndReleaseThePrinter) {
  FaultApp o;
  for (int i = 0; i < 300; ++i) {
    o.disk.Make({"Songs/song " + std::to_string(i) + ".mp3"});
  }
  o.Command(o.Open({"Songs"}), kCmdListFolder);
  const std::vector<std::string> listing = o.Lines();
  ASSERT_EQ(listing.size(), 302u);
  TempTree out;
  const QString pdf = QString::fromStdString(out.Root() + "job.pdf");
  auto record = std::make_shared<JobRecord>();
  const PrintFault fault = GetParam();

  alarm(120);  // a job that never ends fails the test, not the run
  o.Print([=] {
    return std::make_unique<FailingPrinter>(pdf, fault.fail_start,
                                            fault.fail_end, record);
  });
  alarm(0);

  ASSERT_FALSE(record->calls.empty());
  EXPECT_EQ(record->calls.back(), "AbortDoc");
  int begun = 0;
  for (const std::string& call : record->calls) {
    EXPECT_NE(call, "EndDoc");
    begun += call == "StartPage" ? 1 : 0;
  }
  EXPECT_EQ(begun, fault.pages_begun) << "no page after the failure";
  EXPECT_TRUE(record->released) << "the printer is let go";
  EXPECT_TRUE(o.dialogs.errors.empty()) << "printing fails silently";
  EXPECT_EQ(o.Lines(), listing);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PrintFaults,
    ::testing::Values(PrintFault{"FirstStartPage", 1, 0, 1},
                      PrintFault{"ThirdStartPage", 3, 0, 3},
                      PrintFault{"FirstEndPage", 0, 1, 1},
                      PrintFault{"SecondEndPage", 0, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tabulon::testing
