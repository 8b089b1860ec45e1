/*
 * Checks how much memory the process is told it can still take, under an address-space limit and
 * under cgroup limits. The first is tested on the running process itself, whose soft limit is
 * lowered for one scope. The cgroup tests build folders with limit and usage files and pass their
 * paths to CgroupMemoryLeft, so they need no real cgroup. Their steps build on each other: files
 * written earlier stay in force for the later expectations.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/MachineMemory.h"
#include "tests/support/TestFolder.h"

namespace {

constexpr std::uint64_t kMebibyte = 1 << 20;

// Opening the stream truncates the file, so a second call for the same path replaces the old
// figure.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text << "\n";
}

// The soft address-space limit, given back when the test ends.
class AddressSpaceLimit {
 public:
  // Only the soft limit is changed. The hard one stays, so the destructor may raise the soft limit
  // again without privileges.
  explicit AddressSpaceLimit(rlim_t soft) {
    getrlimit(RLIMIT_AS, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = soft;
    setrlimit(RLIMIT_AS, &limit);
  }
  // A copy would put the saved limit back a second time, at the end of its own life.
  AddressSpaceLimit(const AddressSpaceLimit&) = delete;
  AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
  ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &saved_); }

 private:
  rlimit saved_{};
};

// The first field of statm is the total virtual size in pages, the quantity that RLIMIT_AS bounds.
std::uint64_t AddressSpaceBytes() {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

// Before, only the machine's free memory was counted, so a process under
// `ulimit -v` was told it could get gigabytes it could not.
TEST(MachineMemory, TheAddressSpaceLimitBoundsWhatTheProcessCanStillTake) {
  const std::uint64_t unlimited = AvailableMemoryBytes();
  const std::uint64_t room = 64 * kMebibyte;
  ASSERT_GT(unlimited, room);
  {
    const AddressSpaceLimit limit(AddressSpaceBytes() + room);
    const std::uint64_t limited = AvailableMemoryBytes();
    EXPECT_LE(limited, room);
    // The lower bound leaves up to 32 of the 64 MiB for what the process maps between the two
    // readings.
    EXPECT_GT(limited, room / 2);
    EXPECT_FALSE(MachineCanHold(room, 2));
  }
  EXPECT_GT(AvailableMemoryBytes(), room);
}

TEST(MachineMemory, ACgroupLeavesItsLimitLessWhatItUsesTheLeastOfItAndThoseAbove) {
  const TestFolder folder("slau-cgroup-");
  const std::filesystem::path root = folder.Path();
  const std::filesystem::path parent = root / "user.slice";
  const std::filesystem::path own = parent / "app.scope";
  std::filesystem::create_directories(own);
  EXPECT_EQ(CgroupMemoryLeft(root, own), std::nullopt) << "no limit anywhere";

  WriteText(own / "memory.max", "max");
  WriteText(own / "memory.current", "1000");
  EXPECT_EQ(CgroupMemoryLeft(root, own), std::nullopt) << "\"max\" is no limit";

  WriteText(parent / "memory.max", "5000");
  WriteText(parent / "memory.current", "1200");
  // The group's own "max" sets no bound, so the parent's 5000 - 1200 = 3800 decides.
  EXPECT_EQ(CgroupMemoryLeft(root, own), 3800u) << "the parent's limit";

  WriteText(own / "memory.max", "1500");
  // The least of 1500 - 1000 = 500 and the parent's 3800.
  EXPECT_EQ(CgroupMemoryLeft(root, own), 500u) << "its own, the smaller";
  EXPECT_EQ(CgroupMemoryLeft(root.string() + "/", own.string() + "/"), 500u) << "final slashes";

  WriteText(own / "memory.current", "2000");
  // Usage of 2000 over a limit of 1500 must give 0; an unsigned difference would wrap to a huge
  // number.
  EXPECT_EQ(CgroupMemoryLeft(root, own), 0u) << "past its limit";

  WriteText(own / "memory.current", "1000");
  WriteText(root / "memory.max", "100");
  // The root has a limit but no usage file, and its whole 100 counts as left.
  EXPECT_EQ(CgroupMemoryLeft(root, own), 100u) << "up to the mount itself";
  // With the parent as the mount, the root's 100 lies outside the walk, and the least is 500
  // again.
  EXPECT_EQ(CgroupMemoryLeft(parent, own), 500u) << "not above the mount";
}

TEST(MachineMemory, ACgroupOfVersionOneLeavesItsLimitLessItsUsage) {
  const TestFolder folder("slau-cgroup-v1-");
  const std::filesystem::path root = folder.Path();
  const std::filesystem::path own = root / "process_api" / "job";
  std::filesystem::create_directories(own);
  // Version 1's "no limit" is 2^63 rounded down to a page.
  WriteText(root / "memory.limit_in_bytes", "9223372036854771712");
  // The root's difference is still vastly larger than the job's 2000000 - 1500000 = 500000, so the
  // job's decides. The folder between them has no files and sets no bound.
  WriteText(root / "memory.usage_in_bytes", "14378401792");
  WriteText(own / "memory.limit_in_bytes", "2000000");
  WriteText(own / "memory.usage_in_bytes", "1500000");
  EXPECT_EQ(CgroupMemoryLeft(root, own, kCgroupV1Memory), 500000u);
  EXPECT_EQ(CgroupMemoryLeft(root, own), std::nullopt) << "no file of version 2";
}
