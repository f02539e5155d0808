// Phrase tables of the start-up task, its screens and the address editor:
// 22 language slots, English first; where only the English text is known,
// every slot holds it. A table's address is the identity of a menu row or
// tab, so each table lives for the whole process.
#pragma once

#include "generated/g_language.h"

// One text in all 22 slots.
#define T_STARTUP_SAME22(s) \
  { s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s }

namespace T_STARTUP_PHRASES {

static_assert(NUMBER_OF_LANGUAGES == 22);

// Address editor and confirmation box.
inline constexpr PHRASE PHRASE_Save_Changes = T_STARTUP_SAME22("Save Changes?");
inline constexpr PHRASE PHRASE_Confirm = T_STARTUP_SAME22("Confirm:");
inline constexpr PHRASE PHRASE_Yes = T_STARTUP_SAME22("Yes");
inline constexpr PHRASE PHRASE_No = T_STARTUP_SAME22("No");
inline constexpr PHRASE PHRASE_IP_Address_Setup = T_STARTUP_SAME22("IP Address Setup");
inline constexpr PHRASE PHRASE_Mode = T_STARTUP_SAME22("Mode");
inline constexpr PHRASE PHRASE_Dynamic = T_STARTUP_SAME22("Dynamic");
inline constexpr PHRASE PHRASE_Static = T_STARTUP_SAME22("Static");
inline constexpr PHRASE PHRASE_Address = T_STARTUP_SAME22("Address");
inline constexpr PHRASE PHRASE_Subnet = T_STARTUP_SAME22("Subnet");
inline constexpr PHRASE PHRASE_Mask = T_STARTUP_SAME22("Mask");
inline constexpr PHRASE PHRASE_Default = T_STARTUP_SAME22("Default");
inline constexpr PHRASE PHRASE_Gateway = T_STARTUP_SAME22("Gateway");
inline constexpr PHRASE PHRASE_Save = T_STARTUP_SAME22("Save");

// Start-up screens.
inline constexpr PHRASE PHRASE_Press_Menu = T_STARTUP_SAME22("Press MENU for Startup Options");
inline constexpr PHRASE PHRASE_Startup_Options = T_STARTUP_SAME22("Start-Up Options");
inline constexpr PHRASE PHRASE_Press_Right = T_STARTUP_SAME22("Press Right Cursor Arrow to Select");
inline constexpr PHRASE PHRASE_Transducer_Not_Connected = T_STARTUP_SAME22("Transducer not connected");
inline constexpr PHRASE PHRASE_Normal = T_STARTUP_SAME22("Normal");
inline constexpr PHRASE PHRASE_Simulator = T_STARTUP_SAME22("Simulator");
inline constexpr PHRASE PHRASE_System_Status = T_STARTUP_SAME22("System Status");
inline constexpr PHRASE PHRASE_PC_Connect = T_STARTUP_SAME22("PC Connect");
inline constexpr PHRASE PHRASE_Warning_Domestic = T_STARTUP_SAME22(
    "WARNING:  All electronic chart data and features, from memory or third party digital media, are an aid to "
    "navigation designed to facilitate the use of authorized government charts, not to replace them.");
inline constexpr PHRASE PHRASE_Warning = T_STARTUP_SAME22(
    "WARNING:  This electronic chart is an aid to navigation designed to facilitate the use of authorized "
    "government charts, not to replace them.");
inline constexpr PHRASE PHRASE_Warning2 = T_STARTUP_SAME22(
    "     Only official government charts and notices to mariners contain all of the current information needed "
    "for the safety of navigation, and the captain is responsible for their prudent use.");
inline constexpr PHRASE PHRASE_Press_Exit = T_STARTUP_SAME22("Press EXIT to continue");
inline constexpr PHRASE PHRASE_SYSTEM_STATUS = T_STARTUP_SAME22("SYSTEM STATUS");
inline constexpr PHRASE PHRASE_Press_View = T_STARTUP_SAME22("Press VIEW for Next Screen");
inline constexpr PHRASE PHRASE_IP_ADDRESS = T_STARTUP_SAME22("IP ADDRESS");
inline constexpr PHRASE PHRASE_MAC_ADDRESS = T_STARTUP_SAME22("MAC ADDRESS");
inline constexpr PHRASE PHRASE_PCB_SN = T_STARTUP_SAME22("PCB S/N");
inline constexpr PHRASE PHRASE_SN = T_STARTUP_SAME22("S/N");
inline constexpr PHRASE PHRASE_VOLTAGE = T_STARTUP_SAME22("VOLTAGE");
inline constexpr PHRASE PHRASE_TOTAL_TIME = T_STARTUP_SAME22("TOTAL TIME");
inline constexpr PHRASE PHRASE_SOFTWARE_VERSION = T_STARTUP_SAME22("SOFTWARE VERSION");
inline constexpr PHRASE PHRASE_MODEL = T_STARTUP_SAME22("MODEL");
inline constexpr PHRASE PHRASE_Self_Test = T_STARTUP_SAME22("Self Test");
inline constexpr PHRASE PHRASE_PASSED = T_STARTUP_SAME22("PASSED");
inline constexpr PHRASE PHRASE_Burn_In = T_STARTUP_SAME22("Burn-In");

// Settings names, menu tabs and rows.
inline constexpr PHRASE PHRASE_Time_Of_Operation = T_STARTUP_SAME22("Time of Operation");
inline constexpr PHRASE PHRASE_Water_Type = T_STARTUP_SAME22("Water Type");
inline constexpr PHRASE PHRASE_Accessories = T_STARTUP_SAME22("Accessories");
inline constexpr PHRASE PHRASE_Language = T_STARTUP_SAME22("Language");
inline constexpr PHRASE PHRASE_Sonar = T_STARTUP_SAME22("Sonar");
inline constexpr PHRASE PHRASE_Off = T_STARTUP_SAME22("Off");
inline constexpr PHRASE PHRASE_On = T_STARTUP_SAME22("On");
inline constexpr PHRASE PHRASE_Visible = T_STARTUP_SAME22("Visible");
inline constexpr PHRASE PHRASE_Demonstration = T_STARTUP_SAME22("Demonstration");
inline constexpr PHRASE PHRASE_Max_Depth = T_STARTUP_SAME22("Max Depth");
inline constexpr PHRASE PHRASE_Auto = T_STARTUP_SAME22("Auto");
inline constexpr PHRASE PHRASE_Fresh = T_STARTUP_SAME22("Fresh");
inline constexpr PHRASE PHRASE_Salt_Shallow = T_STARTUP_SAME22("Salt (shallow)");
inline constexpr PHRASE PHRASE_Salt_Deep = T_STARTUP_SAME22("Salt (deep)");

}  // namespace T_STARTUP_PHRASES
