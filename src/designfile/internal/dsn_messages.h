#pragma once
// The catalogue modules of the design file's messages (resources/messages/designfile.txt).

inline constexpr int kMsgDesignReader = 524;   // the reader's notices and warnings
inline constexpr int kMsgDesignDefaults = 532; // the design-defaults file
inline constexpr int kMsgDesignRecords = 980;  // records refused, with file and line
