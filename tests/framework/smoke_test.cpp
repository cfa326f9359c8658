/*
 * Checks that one Chinese character in UTF-8 becomes its two GBK bytes.
 */
#include <gtest/gtest.h>
#include "framework/Text.h"
TEST(Smoke, Gbk) { EXPECT_EQ(GbkFromUtf8("中"), "\xd6\xd0"); }
