// Phrase tables of the start-up task, its screens and the address editor:
// 22 language slots, English first; where only the English text is known,
// every slot holds it. A table's address is the identity of a menu row or
// tab, so each table lives for the whole process.
#pragma once

#include <array>

#include "generated/g_language.h"

namespace T_STARTUP_PHRASES {

typedef std::array<const char*, NUMBER_OF_LANGUAGES> STARTUP_PHRASE;

consteval STARTUP_PHRASE Same(const char* pc) {
  STARTUP_PHRASE a{};
  for (auto& p : a) p = pc;
  return a;
}

// Address editor and confirmation box.
inline constexpr STARTUP_PHRASE PHRASE_Save_Changes = Same("Save Changes?");
inline constexpr STARTUP_PHRASE PHRASE_Confirm = Same("Confirm:");
inline constexpr STARTUP_PHRASE PHRASE_Yes = Same("Yes");
inline constexpr STARTUP_PHRASE PHRASE_No = Same("No");
inline constexpr STARTUP_PHRASE PHRASE_IP_Address_Setup = Same("IP Address Setup");
inline constexpr STARTUP_PHRASE PHRASE_Mode = Same("Mode");
inline constexpr STARTUP_PHRASE PHRASE_Dynamic = Same("Dynamic");
inline constexpr STARTUP_PHRASE PHRASE_Static = Same("Static");
inline constexpr STARTUP_PHRASE PHRASE_Address = Same("Address");
inline constexpr STARTUP_PHRASE PHRASE_Subnet = Same("Subnet");
inline constexpr STARTUP_PHRASE PHRASE_Mask = Same("Mask");
inline constexpr STARTUP_PHRASE PHRASE_Default = Same("Default");
inline constexpr STARTUP_PHRASE PHRASE_Gateway = Same("Gateway");
inline constexpr STARTUP_PHRASE PHRASE_Save = Same("Save");

// Start-up screens.
inline constexpr STARTUP_PHRASE PHRASE_Press_Menu = Same("Press MENU for Startup Options");
inline constexpr STARTUP_PHRASE PHRASE_Startup_Options = Same("Start-Up Options");
inline constexpr STARTUP_PHRASE PHRASE_Press_Right = Same("Press Right Cursor Arrow to Select");
inline constexpr STARTUP_PHRASE PHRASE_Transducer_Not_Connected = Same("Transducer not connected");
inline constexpr STARTUP_PHRASE PHRASE_Normal = Same("Normal");
inline constexpr STARTUP_PHRASE PHRASE_Simulator = Same("Simulator");
inline constexpr STARTUP_PHRASE PHRASE_System_Status = Same("System Status");
inline constexpr STARTUP_PHRASE PHRASE_PC_Connect = Same("PC Connect");
inline constexpr STARTUP_PHRASE PHRASE_Warning_Domestic = Same(
    "WARNING:  All electronic chart data and features, from memory or third party digital media, are an aid to "
    "navigation designed to facilitate the use of authorized government charts, not to replace them.");
inline constexpr STARTUP_PHRASE PHRASE_Warning = Same(
    "WARNING:  This electronic chart is an aid to navigation designed to facilitate the use of authorized "
    "government charts, not to replace them.");
inline constexpr STARTUP_PHRASE PHRASE_Warning2 = Same(
    "     Only official government charts and notices to mariners contain all of the current information needed "
    "for the safety of navigation, and the captain is responsible for their prudent use.");
inline constexpr STARTUP_PHRASE PHRASE_Press_Exit = Same("Press EXIT to continue");
inline constexpr STARTUP_PHRASE PHRASE_SYSTEM_STATUS = Same("SYSTEM STATUS");
inline constexpr STARTUP_PHRASE PHRASE_Press_View = Same("Press VIEW for Next Screen");
inline constexpr STARTUP_PHRASE PHRASE_IP_ADDRESS = Same("IP ADDRESS");
inline constexpr STARTUP_PHRASE PHRASE_MAC_ADDRESS = Same("MAC ADDRESS");
inline constexpr STARTUP_PHRASE PHRASE_PCB_SN = Same("PCB S/N");
inline constexpr STARTUP_PHRASE PHRASE_SN = Same("S/N");
inline constexpr STARTUP_PHRASE PHRASE_VOLTAGE = Same("VOLTAGE");
inline constexpr STARTUP_PHRASE PHRASE_TOTAL_TIME = Same("TOTAL TIME");
inline constexpr STARTUP_PHRASE PHRASE_SOFTWARE_VERSION = Same("SOFTWARE VERSION");
inline constexpr STARTUP_PHRASE PHRASE_MODEL = Same("MODEL");
inline constexpr STARTUP_PHRASE PHRASE_Self_Test = Same("Self Test");
inline constexpr STARTUP_PHRASE PHRASE_PASSED = Same("PASSED");
inline constexpr STARTUP_PHRASE PHRASE_Burn_In = Same("Burn-In");

// Settings names, menu tabs and rows.
inline constexpr STARTUP_PHRASE PHRASE_Time_Of_Operation = Same("Time of Operation");
inline constexpr STARTUP_PHRASE PHRASE_Water_Type = Same("Water Type");
inline constexpr STARTUP_PHRASE PHRASE_Views = Same("Views");
inline constexpr STARTUP_PHRASE PHRASE_Alarms = Same("Alarms");
inline constexpr STARTUP_PHRASE PHRASE_Setup = Same("Setup");
inline constexpr STARTUP_PHRASE PHRASE_Accessories = Same("Accessories");
inline constexpr STARTUP_PHRASE PHRASE_Language = Same("Language");
inline constexpr STARTUP_PHRASE PHRASE_Sonar = Same("Sonar");
inline constexpr STARTUP_PHRASE PHRASE_Off = Same("Off");
inline constexpr STARTUP_PHRASE PHRASE_On = Same("On");
inline constexpr STARTUP_PHRASE PHRASE_Visible = Same("Visible");
inline constexpr STARTUP_PHRASE PHRASE_Demonstration = Same("Demonstration");
inline constexpr STARTUP_PHRASE PHRASE_Max_Depth = Same("Max Depth");
inline constexpr STARTUP_PHRASE PHRASE_Auto = Same("Auto");
inline constexpr STARTUP_PHRASE PHRASE_Fresh = Same("Fresh");
inline constexpr STARTUP_PHRASE PHRASE_Salt_Shallow = Same("Salt (shallow)");
inline constexpr STARTUP_PHRASE PHRASE_Salt_Deep = Same("Salt (deep)");

}  // namespace T_STARTUP_PHRASES
