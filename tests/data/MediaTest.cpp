/*
 * Tests the media record, the provider that holds one, and the check whether a media file can be
 * used. Records are compared by path alone, while length and video flag travel along as plain
 * data.
 */
#include "data/Media.h"
#include "data/MediaProvider.h"

#include "support/TempDir.h"
#include "utils/Converter.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <unistd.h>

TEST(MediaTest, DefaultRecordAndProvider)
{
    const Media media;
    EXPECT_TRUE(media.isEmpty());
    EXPECT_FALSE(media.isOk());
    EXPECT_EQ(media.getMediaLengthMillis(), 0);
    EXPECT_TRUE(media.isVideoEnabled());
    EXPECT_FALSE(MediaProvider().hasMedia());
}

TEST(MediaTest, EqualityComparesPathsOnly)
{
    Media a(L"/media/Interview.mp3");
    Media b(L"/media/Interview.mp3");
    // Length and video flag now differ from the other record, which must not affect equality. A
    // change of case in the path does.
    b.setMediaLengthMillis(1234);
    b.setVideoEnabled(false);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Media(L"/media/interview.mp3"));

    MediaProvider one, two;
    one.setMedia(a);
    two.setMedia(b);
    EXPECT_TRUE(one == two);
    EXPECT_EQ(two.getMedia().getMediaLengthMillis(), 1234);
    EXPECT_FALSE(two.getMedia().isVideoEnabled());
    EXPECT_TRUE(two.hasMedia());
}

TEST(MediaTest, IsOkOnlyForReadableRegularFiles)
{
    TempDir dir;
    const boost::filesystem::path file = dir.writeFile("Aufnahme \xc3\xa4.wav", "data");
    const boost::filesystem::path locked = dir.writeFile("locked.wav", "data");
    boost::filesystem::permissions(locked, boost::filesystem::no_perms);

    testing::internal::CaptureStderr();
    EXPECT_TRUE(Media(Converter::str2wstr(file.string())).isOk());
    EXPECT_FALSE(Media(Converter::str2wstr(dir.path().string())).isOk()) << "a folder";
    EXPECT_FALSE(Media(Converter::str2wstr((dir / "missing.wav").string())).isOk());
    // Root can read a file whatever its permissions, so this check only makes sense for other
    // users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(Media(Converter::str2wstr(locked.string())).isOk()) << "unreadable";
    }
    // Unusable paths must be reported through the result alone, with nothing printed.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
