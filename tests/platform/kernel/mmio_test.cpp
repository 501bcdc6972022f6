// The multimedia file functions: opening, reading, and walking RIFF chunk trees with
// every size held against the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <mmsystem.h>

#include "tests/support/not_a_file.h"
#include "tests/support/riff_file.h"

namespace {
// The first letter goes into the lowest byte, which is the order the four bytes have in a file.
// Shorter names are filled up with a space, as in "fmt ".
const FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
const FOURCC kFmt = mmioFOURCC('f', 'm', 't', ' ');
const FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');

class MmioTest : public ::testing::Test {
 protected:
  void Open(const std::string& bytes) {
    file = std::make_unique<TempFile>(bytes);
    handle = mmioOpenA(file->mutablePath(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    ASSERT_NE(handle, nullptr);
  }
  void TearDown() override {
    if (handle) {
      EXPECT_EQ(mmioClose(handle, 0), MMSYSERR_NOERROR);
    }
  }
  MMRESULT FindRiff(MMCKINFO* riff) {
    *riff = {};
    riff->fccType = kWave;
    return mmioDescend(handle, riff, nullptr, MMIO_FINDRIFF);
  }
  MMRESULT FindChunk(FOURCC id, const MMCKINFO& parent, MMCKINFO* chunk) {
    *chunk = {};
    chunk->ckid = id;
    return mmioDescend(handle, chunk, &parent, MMIO_FINDCHUNK);
  }
  // Whether the position is the file's end; the position stays where it was.
  bool AtTheEnd() {
    const LONG at = mmioSeek(handle, 0, SEEK_CUR);
    const LONG end = mmioSeek(handle, 0, SEEK_END);
    mmioSeek(handle, at, SEEK_SET);
    return at == end;
  }
  std::unique_ptr<TempFile> file;
  HMMIO handle = nullptr;
};
}  // namespace

TEST_F(MmioTest, FindsTheWaveFormAndReportsWhereItsPartsAre) {
  // Another form comes first and is stepped over, its odd size padded.
  const std::string body = Chunk("fmt ", WaveFormat(1, 1, 11025, 8)) + Chunk("data", "abc");
  Open(Riff("AVI ", Chunk("junk", "x")) + Riff("WAVE", body));
  MMCKINFO riff;
  ASSERT_EQ(FindRiff(&riff), MMSYSERR_NOERROR);
  EXPECT_EQ(riff.ckid, FOURCC_RIFF);
  EXPECT_EQ(riff.fccType, kWave);
  EXPECT_EQ(riff.cksize, 4 + body.size());
  EXPECT_EQ(riff.dwDataOffset, 30u);  // the form type's place: after the first form (22 bytes) and this header
  EXPECT_EQ(mmioSeek(handle, 0, SEEK_CUR), 34);  // inside, after the form type

  MMCKINFO first = {};
  ASSERT_EQ(mmioDescend(handle, &first, &riff, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(first.ckid, kFmt);
  EXPECT_EQ(first.cksize, 16u);
  EXPECT_EQ(first.dwDataOffset, 42u);
  ASSERT_EQ(mmioAscend(handle, &first, 0), MMSYSERR_NOERROR);
  MMCKINFO data;
  ASSERT_EQ(FindChunk(kData, riff, &data), MMSYSERR_NOERROR);
  EXPECT_EQ(data.cksize, 3u);
  char read[8] = {};
  EXPECT_EQ(mmioRead(handle, read, 3), 3);
  EXPECT_EQ(std::string(read), "abc");
  // Ascending steps over the pad byte, to the end of the file.
  ASSERT_EQ(mmioAscend(handle, &data, 0), MMSYSERR_NOERROR);
  EXPECT_TRUE(AtTheEnd());
}

TEST_F(MmioTest, EntersTheChunkAtThePositionWhateverItIs) {
  Open(Riff("WAVE", List("INFO", Chunk("INAM", "name")) + Chunk("fmt ", WaveFormat(1, 1, 11025, 8))));
  MMCKINFO riff, first = {};
  ASSERT_EQ(FindRiff(&riff), MMSYSERR_NOERROR);
  ASSERT_EQ(mmioDescend(handle, &first, &riff, 0), MMSYSERR_NOERROR);
  // A LIST chunk carries a type just as RIFF does. Descending reads it into fccType and stops
  // after it, so the next four bytes are the id of the chunk inside.
  EXPECT_EQ(first.ckid, FOURCC_LIST);
  EXPECT_EQ(first.fccType, mmioFOURCC('I', 'N', 'F', 'O'));
  char read[4];
  ASSERT_EQ(mmioRead(handle, read, 4), 4);
  EXPECT_EQ(std::string(read, 4), "INAM");
}

TEST_F(MmioTest, SearchesStayInsideTheParentAndTheFile) {
  struct Case {
    const char* what;
    std::string file;
    MMRESULT expected;
  };
  const std::string format = Chunk("fmt ", WaveFormat(1, 1, 11025, 8));
  const std::vector<Case> cases = {
      {"after other chunks", Riff("WAVE", format + Chunk("fact", "1234") + Chunk("data", "12")), MMSYSERR_NOERROR},
      {"missing", Riff("WAVE", format + Chunk("fact", "1234")), MMIOERR_CHUNKNOTFOUND},
      // The form declares only the format chunk: the data chunk after it is outside.
      {"outside the form", Riff("WAVE", format, 4 + format.size()) + Chunk("data", "12"), MMIOERR_CHUNKNOTFOUND},
      // A chunk that declares more than the file holds cannot be stepped over.
      {"behind an overlong chunk", Riff("WAVE", format + Chunk("fact", "1234", 4000) + Chunk("data", "12")),
       MMIOERR_CHUNKNOTFOUND},
      {"behind a size that wraps", Riff("WAVE", format + Chunk("fact", "", 0xFFFFFFF8u) + Chunk("data", "12")),
       MMIOERR_CHUNKNOTFOUND},
      {"in a header cut short", Riff("WAVE", format) + "dat", MMIOERR_CHUNKNOTFOUND},
      {"empty, at the very end of the form", Riff("WAVE", format + Chunk("data", "")) + Chunk("junk", "12"),
       MMSYSERR_NOERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.file);
    MMCKINFO riff, data;
    ASSERT_EQ(FindRiff(&riff), MMSYSERR_NOERROR);
    EXPECT_EQ(FindChunk(kData, riff, &data), c.expected);
    if (c.expected != MMSYSERR_NOERROR) {
      // A search that fails is held at the end of what holds it, the form or the file.
      const LONG at = mmioSeek(handle, 0, SEEK_CUR);
      EXPECT_EQ(at, std::min<LONG>(riff.dwDataOffset + riff.cksize, mmioSeek(handle, 0, SEEK_END)));
    }
    EXPECT_EQ(mmioClose(handle, 0), MMSYSERR_NOERROR);
    handle = nullptr;
  }
}

// A chunk's header that begins inside the form and ends after it is not the form's.
TEST_F(MmioTest, AChunkHeaderThatCrossesTheFormsEndIsNotFound) {
  const std::string format = Chunk("fmt ", WaveFormat(1, 1, 11025, 8));
  Open(Riff("WAVE", format + Chunk("data", "12"), static_cast<uint32_t>(4 + format.size() + 7)));
  MMCKINFO riff, data;
  ASSERT_EQ(FindRiff(&riff), MMSYSERR_NOERROR);
  EXPECT_EQ(FindChunk(kData, riff, &data), MMIOERR_CHUNKNOTFOUND);
}

// A file whose last chunk is odd and lacks its pad byte is whole all the same.
TEST_F(MmioTest, AMissingPadByteAtTheEndOfTheFileIsForgiven) {
  const std::string body = Chunk("fmt ", WaveFormat(1, 1, 11025, 8)) + "data" + Le32(3) + "abc";
  Open("RIFF" + Le32(static_cast<uint32_t>(4 + body.size())) + "WAVE" + body);
  MMCKINFO riff, data;
  ASSERT_EQ(FindRiff(&riff), MMSYSERR_NOERROR);
  ASSERT_EQ(FindChunk(kData, riff, &data), MMSYSERR_NOERROR);
  EXPECT_EQ(data.cksize, 3u);
  ASSERT_EQ(mmioAscend(handle, &data, 0), MMSYSERR_NOERROR);
  EXPECT_TRUE(AtTheEnd());
  ASSERT_EQ(mmioAscend(handle, &riff, 0), MMSYSERR_NOERROR);
  EXPECT_TRUE(AtTheEnd());
}

// Lists are stepped over or entered, never searched for: the game looks for none.
TEST_F(MmioTest, ASearchForAListIsUnsupported) {
  Open(Riff("WAVE", List("INFO", Chunk("INAM", "name"))));
  MMCKINFO riff, list = {};
  ASSERT_EQ(FindRiff(&riff), MMSYSERR_NOERROR);
  list.fccType = mmioFOURCC('I', 'N', 'F', 'O');
  testing::internal::CaptureStderr();
  EXPECT_EQ(mmioDescend(handle, &list, &riff, MMIO_FINDLIST), MMSYSERR_NOTSUPPORTED);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "unsupported: mmioDescend with MMIO_FINDLIST\n");
  EXPECT_EQ(mmioSeek(handle, 0, SEEK_CUR), 12);
}

TEST_F(MmioTest, AChunkLongerThanTheFileIsReadAsFarAsItGoes) {
  Open(Riff("WAVE", Chunk("fmt ", WaveFormat(1, 1, 11025, 8)) + Chunk("data", "12345", 4000)));
  MMCKINFO riff, data;
  ASSERT_EQ(FindRiff(&riff), MMSYSERR_NOERROR);
  ASSERT_EQ(FindChunk(kData, riff, &data), MMSYSERR_NOERROR);
  EXPECT_EQ(data.cksize, 4000u);  // as declared
  std::vector<char> read(4000);
  EXPECT_EQ(mmioRead(handle, read.data(), 4000), 6);  // five bytes and the pad
  EXPECT_EQ(mmioRead(handle, read.data(), 4000), 0);
  // There is nothing after it to ascend to: from anywhere inside it, the ascent is held
  // at the end of the file.
  ASSERT_EQ(mmioSeek(handle, static_cast<LONG>(data.dwDataOffset), SEEK_SET), static_cast<LONG>(data.dwDataOffset));
  EXPECT_EQ(mmioAscend(handle, &data, 0), MMIOERR_CANNOTSEEK);
  EXPECT_TRUE(AtTheEnd());
}

TEST_F(MmioTest, FilesThatAreNotWaveFormsAreNotFound) {
  struct Case {
    const char* what;
    std::string file;
  };
  // Even the empty file opens; it is the search that fails. The form of size 2 has all four
  // letters of WAVE in the file, but its declared size leaves room for only two.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"another form", Riff("AVI ", Chunk("data", "12"))},
      {"a header without its form type", "RIFF" + Le32(2) + "WA"},
      {"a form too small for its type", "RIFF" + Le32(2) + "WAVE"},
      {"text", "this is not a sound at all"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.file);
    MMCKINFO riff;
    EXPECT_EQ(FindRiff(&riff), MMIOERR_CHUNKNOTFOUND);
    EXPECT_EQ(mmioClose(handle, 0), MMSYSERR_NOERROR);
    handle = nullptr;
  }
}

TEST(Mmio, OpenFailuresSayWhy) {
  struct Case {
    std::string path;
    DWORD flags;
    UINT error;
  };
  TempFile existing("RIFF");
  const std::vector<Case> cases = {
      {testing::TempDir() + "no_such_file.wav", MMIO_READ, MMIOERR_FILENOTFOUND},
      {testing::TempDir(), MMIO_READ, MMIOERR_CANNOTOPEN},  // a folder
      {existing.path(), MMIO_WRITE, MMSYSERR_NOTSUPPORTED},
      {existing.path(), MMIO_READ | MMIO_CREATE, MMSYSERR_NOTSUPPORTED},
  };
  for (Case c : cases) {
    MMIOINFO info = {};
    // None of the expected codes, so a match shows that the call itself stored the error.
    info.wErrorRet = 12345;
    EXPECT_EQ(mmioOpenA(c.path.data(), &info, c.flags), nullptr) << c.path;
    EXPECT_EQ(info.wErrorRet, c.error) << c.path;
  }
  MMIOINFO info = {};
  HMMIO handle = mmioOpenA(const_cast<LPSTR>(existing.path()), &info, MMIO_READ | MMIO_DENYWRITE);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(info.wErrorRet, MMSYSERR_NOERROR);
  EXPECT_EQ(mmioClose(handle, 0), MMSYSERR_NOERROR);
}

TEST(Mmio, OnlyARegularFileOpensAndNothingElseIsWaitedFor) {
  const std::string path = testing::TempDir() + "gorvix_not_a_file_" + std::to_string(getpid());
  ForEachNotAFile(path, [&] {
    MMIOINFO info = {};
    HMMIO handle = mmioOpenA(const_cast<LPSTR>(path.c_str()), &info, MMIO_READ | MMIO_ALLOCBUF);
    EXPECT_EQ(handle, nullptr);
    if (handle) mmioClose(handle, 0);
    EXPECT_EQ(info.wErrorRet, MMIOERR_CANNOTOPEN);
  });
  // rmdir removes nothing but an empty folder, so the path is made one before the clean-up.
  MakeNotAFile(path, NotAFile::Directory);
  rmdir(path.c_str());
}

TEST(Mmio, FilesTheir32BitPositionsCannotReachAreRefused) {
  // A wave form at the start of a sparse file, its data chunk running to the end.
  const std::string path = testing::TempDir() + "gorvix_large_" + std::to_string(getpid()) + ".wav";
  for (const FileSizeCase& c : kSizesAbout32Bits) {
    SCOPED_TRACE(c.size);
    // The 44 bytes ahead of the data are 12 for the RIFF header and form type, 24 for the format
    // chunk and 8 for the data header. The size field has 32 bits, so larger values are held at
    // its maximum; a bare cast would turn 0x100000000 into 0.
    const uint32_t declared = static_cast<uint32_t>(std::min<int64_t>(c.size - 44, 0xFFFFFFFF));
    const std::string start = Riff("WAVE", Chunk("fmt ", WaveFormat(1, 1, 11025, 8)) + "data" + Le32(declared),
                                   static_cast<uint32_t>(std::min<int64_t>(c.size - 8, 0xFFFFFFFF)));
    ASSERT_TRUE(WriteSparseFile(path, start, c.size));
    MMIOINFO info = {};
    HMMIO handle = mmioOpenA(const_cast<LPSTR>(path.c_str()), &info, MMIO_READ);
    ASSERT_EQ(handle != nullptr, c.opens);
    if (!handle) {
      EXPECT_EQ(info.wErrorRet, MMIOERR_CANNOTOPEN);
      continue;
    }
    // Every position in the file can be told.
    EXPECT_EQ(mmioSeek(handle, 0, SEEK_END), c.size);
    // Seeking past the end is otherwise allowed, as the ten-byte file in
    // ReadsAndSeeksCheckWhatTheyAreGiven shows. Here it is refused because the position after the
    // last one can no longer be told.
    EXPECT_EQ(mmioSeek(handle, 1, SEEK_CUR), -1);
    EXPECT_EQ(mmioClose(handle, 0), MMSYSERR_NOERROR);
  }
  std::remove(path.c_str());
}

TEST_F(MmioTest, ReadsAndSeeksCheckWhatTheyAreGiven) {
  Open("0123456789");
  char read[16];
  EXPECT_EQ(mmioRead(handle, read, -1), -1);
  EXPECT_EQ(mmioRead(handle, nullptr, 4), -1);
  // Down to the start and no further, a refused seek leaving the position alone.
  EXPECT_EQ(mmioSeek(handle, 4, SEEK_SET), 4);
  EXPECT_EQ(mmioSeek(handle, -1, SEEK_SET), -1);
  EXPECT_EQ(mmioSeek(handle, -5, SEEK_CUR), -1);
  EXPECT_EQ(mmioSeek(handle, -11, SEEK_END), -1);
  EXPECT_EQ(mmioSeek(handle, 0, SEEK_CUR), 4);
  EXPECT_EQ(mmioSeek(handle, -4, SEEK_CUR), 0);
  EXPECT_EQ(mmioSeek(handle, -10, SEEK_END), 0);
  EXPECT_EQ(mmioSeek(handle, 2, 7), -1);
  EXPECT_EQ(mmioSeek(handle, -3, SEEK_END), 7);
  EXPECT_EQ(mmioRead(handle, read, 16), 3);
  EXPECT_EQ(std::string(read, 3), "789");
  EXPECT_EQ(mmioSeek(handle, 20, SEEK_SET), 20);  // past the end is allowed; nothing is read there
  EXPECT_EQ(mmioRead(handle, read, 4), 0);
  MMCKINFO chunk = {};
  EXPECT_EQ(mmioDescend(handle, &chunk, nullptr, MMIO_FINDCHUNK | MMIO_FINDRIFF), MMSYSERR_INVALFLAG);
  EXPECT_EQ(mmioDescend(handle, nullptr, nullptr, 0), MMSYSERR_INVALPARAM);
}

TEST(Mmio, AHandleThatIsNotOpenIsRefused) {
  TempFile file("RIFF");
  HMMIO handle = mmioOpenA(const_cast<LPSTR>(file.path()), nullptr, MMIO_READ);
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(mmioClose(handle, 0), MMSYSERR_NOERROR);
  MMCKINFO chunk = {};
  char read[4];
  // The old value must be refused just as null is, each function answering in its own form: an
  // error code where it returns a result, -1 where it returns a count or a position.
  EXPECT_EQ(mmioClose(handle, 0), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(mmioClose(nullptr, 0), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(mmioRead(handle, read, 4), -1);
  EXPECT_EQ(mmioSeek(handle, 0, SEEK_SET), -1);
  EXPECT_EQ(mmioDescend(handle, &chunk, nullptr, 0), MMSYSERR_INVALHANDLE);
  EXPECT_EQ(mmioAscend(handle, &chunk, 0), MMSYSERR_INVALHANDLE);
}
