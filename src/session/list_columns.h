#pragma once

namespace tellaris {

// The location list's columns by caption, numbered as LocationList numbers them.
namespace Column {
constexpr int Name = 1;
constexpr int Connect = 4;
constexpr int LocCode = 5;
constexpr int DateTime = 6;
constexpr int SetDateTime = 7;
constexpr int MemSize = 8;
constexpr int BufCnt = 9;
constexpr int DF = 10;
constexpr int MA = 11;
constexpr int TotalOK = 12;
constexpr int Response = 13;
constexpr int Stap = 14;
}  // namespace Column

}  // namespace tellaris
