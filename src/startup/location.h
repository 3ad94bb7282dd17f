/*
 * Holds the settings of one location as plain values, which start at rest values and are
 * overwritten key by key as the book is read. Text fields carry the text of their key, while
 * channel corrections, kinds and mail flags are numbers. The accessors pick a channel's field by
 * number.
 */
#pragma once

#include <cstdint>
#include <string>

namespace tellaris {

// One location of Orvelle.ini; every field bears the name of its key.
struct Location {
    std::string LOCATIONCODE;
    std::string DEPNUMBER;
    std::string NAME;
    std::string PLACE;
    std::string PHONENUMBER;
    std::string IPNUMBER;
    std::string PORTNUMBER;
    std::string TIMESYNC;
    std::string AUTOSTART;
    std::string AUTOSELECT;
    std::string CONNECTIONTYPE;
    std::string TRANSMITSETTINGS;
    std::string TODAY = "0";
    std::string SUN, MON, TEU, WED, THU, FRY, SAT;
    std::string MAFILE;
    std::string CSVFILE;
    std::string RES1FILE;
    std::string RES2FILE;
    std::string OVERWRITE;
    std::string CHANNEL1, CHANNEL2, CHANNEL3, CHANNEL4;
    // 100 is also what StoreLocationValue stores for a correction it cannot take, so a missing key
    // and a bad one end alike.
    std::int16_t CHANNELCOR1 = 100, CHANNELCOR2 = 100, CHANNELCOR3 = 100, CHANNELCOR4 = 100;
    // These kinds and the sensor kinds below equal the fallbacks in KindKeys; change both
    // together, or a missing key and an unreadable value would give different kinds.
    std::uint8_t CHANNELTYPE1 = 0, CHANNELTYPE2 = 1, CHANNELTYPE3 = 0, CHANNELTYPE4 = 1;
    std::uint8_t SENSORTYPE1 = 1, SENSORTYPE2 = 1;
    std::uint8_t SENDMAIL = 0;
    std::uint8_t CONVERTTOZIP = 0;
    std::uint8_t DELETEFILE = 0;
    std::string EFROM;
    std::string ETO;
    std::string ECC;
    std::string ESUBJECT;
    std::string EDESCRIPTION;
    std::uint8_t ANALYSEMAIL = 0;
    std::string CHECKDAYS = "0000000";
    std::uint8_t COLUMN1 = 0, COLUMN2 = 0, COLUMN3 = 0, COLUMN4 = 0;
    std::string MFROM;
    std::string MTO1;
    std::string MTO2;
    std::string MSUBJECT;
    std::string MTYPE1 = "0";
    std::string MTYPE2 = "0";
    std::string SUBFILEPATH;
    std::string SUBBAKPATH;

    // Channel n (1..4) accessors, so that loops over the channels need no switch of their own.
    std::int16_t& channelCor(int n);
    // Casting const away lets both forms share one switch; nothing is written, and the value is
    // returned as a copy.
    std::int16_t channelCor(int n) const { return const_cast<Location&>(*this).channelCor(n); }
    std::uint8_t& channelType(int n);
    std::uint8_t channelType(int n) const { return const_cast<Location&>(*this).channelType(n); }
    std::uint8_t& watchColumn(int n);
    std::uint8_t watchColumn(int n) const { return const_cast<Location&>(*this).watchColumn(n); }
};

}  // namespace tellaris
