// Country of an MMSI: the Maritime Identification Digits (its first three
// digits) of the ITU's allocation list, typed as data, and the look-up.
#include <array>

#include "instruments/ais/ais_manager.h"

namespace {

struct MID_ROW {
  U32 u32Mid;
  char acCode[10];
  char acName[30];
};

constexpr MID_ROW regTable[] = {
    {201, "ALB", "Albania"}, {202, "AND", "Andorra"}, {203, "AUT", "Austria"}, {204, "PRT", "Azores"},
    {205, "BEL", "Belgium"}, {206, "BLR", "Belarus"}, {207, "BGR", "Bulgaria"}, {208, "VAT", "Vatican City"},
    {209, "CYP", "Cyprus"}, {210, "CYP", "Cyprus"}, {211, "DEU", "Germany"}, {212, "CYP", "Cyprus"},
    {213, "GEO", "Georgia"}, {214, "MDA", "Moldova"}, {215, "MLT", "Malta"}, {216, "ARM", "Armenia"},
    {218, "DEU", "Germany"}, {219, "DNK", "Denmark"}, {220, "DNK", "Denmark"}, {224, "ESP", "Spain"},
    {225, "ESP", "Spain"}, {226, "FRA", "France"}, {227, "FRA", "France"}, {228, "FRA", "France"},
    {229, "MLT", "Malta"}, {230, "FIN", "Finland"}, {231, "FRO", "Faroe Islands"}, {232, "GBR", "United Kingdom"},
    {233, "GBR", "United Kingdom"}, {234, "GBR", "United Kingdom"}, {235, "GBR", "United Kingdom"},
    {236, "GIB", "Gibraltar"}, {237, "GRC", "Greece"}, {238, "HRV", "Croatia"}, {239, "GRC", "Greece"},
    {240, "GRC", "Greece"}, {241, "GRC", "Greece"}, {242, "MAR", "Morocco"}, {243, "HUN", "Hungary"},
    {244, "NLD", "Netherlands"}, {245, "NLD", "Netherlands"}, {246, "NLD", "Netherlands"}, {247, "ITA", "Italy"},
    {248, "MLT", "Malta"}, {249, "MLT", "Malta"}, {250, "IRL", "Ireland"}, {251, "ISL", "Iceland"},
    {252, "LIE", "Liechtenstein"}, {253, "LUX", "Luxembourg"}, {254, "MCO", "Monaco"}, {255, "PRT", "Madeira"},
    {256, "MLT", "Malta"}, {257, "NOR", "Norway"}, {258, "NOR", "Norway"}, {259, "NOR", "Norway"},
    {261, "POL", "Poland"}, {262, "MNE", "Montenegro"}, {263, "PRT", "Portugal"}, {264, "ROU", "Romania"},
    {265, "SWE", "Sweden"}, {266, "SWE", "Sweden"}, {267, "SVK", "Slovakia"}, {268, "SMR", "San Marino"},
    {269, "CHE", "Switzerland"}, {270, "CZE", "Czech Republic"}, {271, "TUR", "Turkey"}, {272, "UKR", "Ukraine"},
    {273, "RUS", "Russian Federation"}, {274, "MKD", "North Macedonia"}, {275, "LVA", "Latvia"},
    {276, "EST", "Estonia"}, {277, "LTU", "Lithuania"}, {278, "SVN", "Slovenia"}, {279, "SRB", "Serbia"},
    {301, "AIA", "Anguilla"}, {303, "USA", "Alaska"}, {304, "ATG", "Antigua and Barbuda"},
    {305, "ATG", "Antigua and Barbuda"}, {306, "ANT", "Netherlands Antilles"}, {307, "ABW", "Aruba"},
    {308, "BHS", "Bahamas"}, {309, "BHS", "Bahamas"}, {310, "BMU", "Bermuda"}, {311, "BHS", "Bahamas"},
    {312, "BLZ", "Belize"}, {314, "BRB", "Barbados"}, {316, "CAN", "Canada"}, {319, "CYM", "Cayman Islands"},
    {321, "CRI", "Costa Rica"}, {323, "CUB", "Cuba"}, {325, "DMA", "Dominica"}, {327, "DOM", "Dominican Republic"},
    {329, "GLP", "Guadeloupe"}, {330, "GRD", "Grenada"}, {331, "GRL", "Greenland"}, {332, "GTM", "Guatemala"},
    {334, "HND", "Honduras"}, {336, "HTI", "Haiti"}, {338, "USA", "United States of America"},
    {339, "JAM", "Jamaica"}, {341, "KNA", "Saint Kitts and Nevis"}, {343, "LCA", "Saint Lucia"},
    {345, "MEX", "Mexico"}, {347, "MTQ", "Martinique"}, {348, "MSR", "Montserrat"}, {350, "NIC", "Nicaragua"},
    {351, "PAN", "Panama"}, {352, "PAN", "Panama"}, {353, "PAN", "Panama"}, {354, "PAN", "Panama"},
    {355, "PAN", "Panama"}, {356, "PAN", "Panama"}, {357, "PAN", "Panama"}, {358, "PRI", "Puerto Rico"},
    {359, "SLV", "El Salvador"}, {361, "SPM", "Saint Pierre and Miquelon"}, {362, "TTO", "Trinidad and Tobago"},
    {364, "TCA", "Turks and Caicos Islands"}, {366, "USA", "United States of America"},
    {367, "USA", "United States of America"}, {368, "USA", "United States of America"},
    {369, "USA", "United States of America"}, {370, "PAN", "Panama"}, {371, "PAN", "Panama"},
    {372, "PAN", "Panama"}, {373, "PAN", "Panama"}, {374, "PAN", "Panama"},
    {375, "VCT", "Saint Vincent and Grenadines"}, {376, "VCT", "Saint Vincent and Grenadines"},
    {377, "VCT", "Saint Vincent and Grenadines"}, {378, "VGB", "British Virgin Islands"},
    {379, "VIR", "US Virgin Islands"}, {401, "AFG", "Afghanistan"}, {403, "SAU", "Saudi Arabia"},
    {405, "BGD", "Bangladesh"}, {408, "BHR", "Bahrain"}, {410, "BTN", "Bhutan"}, {412, "CHN", "China"},
    {413, "CHN", "China"}, {414, "CHN", "China"}, {416, "TWN", "Taiwan"}, {417, "LKA", "Sri Lanka"},
    {419, "IND", "India"}, {422, "IRN", "Iran"}, {423, "AZE", "Azerbaijan"}, {425, "IRQ", "Iraq"},
    {428, "ISR", "Israel"}, {431, "JPN", "Japan"}, {432, "JPN", "Japan"}, {434, "TKM", "Turkmenistan"},
    {436, "KAZ", "Kazakhstan"}, {437, "UZB", "Uzbekistan"}, {438, "JOR", "Jordan"}, {440, "KOR", "Korea"},
    {441, "KOR", "Korea"}, {443, "PSE", "Palestine"}, {445, "PRK", "Korea (North)"}, {447, "KWT", "Kuwait"},
    {450, "LBN", "Lebanon"}, {451, "KGZ", "Kyrgyz Republic"}, {453, "MAC", "Macao"}, {455, "MDV", "Maldives"},
    {457, "MNG", "Mongolia"}, {459, "NPL", "Nepal"}, {461, "OMN", "Oman"}, {463, "PAK", "Pakistan"},
    {466, "QAT", "Qatar"}, {468, "SYR", "Syria"}, {470, "ARE", "United Arab Emirates"},
    {471, "ARE", "United Arab Emirates"}, {472, "TJK", "Tajikistan"}, {473, "YEM", "Yemen"},
    {475, "YEM", "Yemen"}, {477, "HKG", "Hong Kong"}, {478, "BIH", "Bosnia and Herzegovina"},
    {501, "ATF", "Adelie Land"}, {503, "AUS", "Australia"}, {506, "MMR", "Myanmar"}, {508, "BRN", "Brunei"},
    {510, "FSM", "Micronesia"}, {511, "PLW", "Palau"}, {512, "NZL", "New Zealand"}, {514, "KHM", "Cambodia"},
    {515, "KHM", "Cambodia"}, {516, "CXR", "Christmas Island"}, {518, "COK", "Cook Islands"}, {520, "FJI", "Fiji"},
    {523, "CCK", "Cocos (Keeling) Islands"}, {525, "IDN", "Indonesia"}, {529, "KIR", "Kiribati"},
    {531, "LAO", "Laos"}, {533, "MYS", "Malaysia"}, {536, "MNP", "Northern Mariana Islands"},
    {538, "MHL", "Marshall Islands"}, {540, "NCL", "New Caledonia"}, {542, "NIU", "Niue"}, {544, "NRU", "Nauru"},
    {546, "PYF", "French Polynesia"}, {548, "PHL", "Philippines"}, {550, "TLS", "Timor-Leste"},
    {553, "PNG", "Papua New Guinea"}, {555, "PCN", "Pitcairn Island"}, {557, "SLB", "Solomon Islands"},
    {559, "ASM", "American Samoa"}, {561, "WSM", "Samoa"}, {563, "SGP", "Singapore"}, {564, "SGP", "Singapore"},
    {565, "SGP", "Singapore"}, {566, "SGP", "Singapore"}, {567, "THA", "Thailand"}, {570, "TON", "Tonga"},
    {572, "TUV", "Tuvalu"}, {574, "VNM", "Viet Nam"}, {576, "VUT", "Vanuatu"}, {577, "VUT", "Vanuatu"},
    {578, "WLF", "Wallis and Futuna Islands"}, {601, "ZAF", "South Africa"}, {603, "AGO", "Angola"},
    {605, "DZA", "Algeria"}, {607, "ATF", "Saint Paul and Amsterdam"}, {608, "SHN", "Ascension Island"},
    {609, "BDI", "Burundi"}, {610, "BEN", "Benin"}, {611, "BWA", "Botswana"},
    {612, "CAF", "Central African Republic"}, {613, "CMR", "Cameroon"}, {615, "COG", "Congo"},
    {616, "COM", "Comoros"}, {617, "CPV", "Cape Verde"}, {618, "ATF", "Crozet Archipelago"},
    {619, "CIV", "Cote d'Ivoire"}, {620, "COM", "Comoros"}, {621, "DJI", "Djibouti"}, {622, "EGY", "Egypt"},
    {624, "ETH", "Ethiopia"}, {625, "ERI", "Eritrea"}, {626, "GAB", "Gabon"}, {627, "GHA", "Ghana"},
    {629, "GMB", "Gambia"}, {630, "GNB", "Guinea-Bissau"}, {631, "GNQ", "Equatorial Guinea"},
    {632, "GIN", "Guinea"}, {633, "BFA", "Burkina Faso"}, {634, "KEN", "Kenya"},
    {635, "ATF", "Kerguelen Islands"}, {636, "LBR", "Liberia"}, {637, "LBR", "Liberia"},
    {638, "SSD", "South Sudan"}, {642, "LBY", "Libya"}, {644, "LSO", "Lesotho"}, {645, "MUS", "Mauritius"},
    {647, "MDG", "Madagascar"}, {649, "MLI", "Mali"}, {650, "MOZ", "Mozambique"}, {654, "MRT", "Mauritania"},
    {655, "MWI", "Malawi"}, {656, "NER", "Niger"}, {657, "NGA", "Nigeria"}, {659, "NAM", "Namibia"},
    {660, "REU", "Reunion"}, {661, "RWA", "Rwanda"}, {662, "SDN", "Sudan"}, {663, "SEN", "Senegal"},
    {664, "SYC", "Seychelles"}, {665, "SHN", "Saint Helena"}, {666, "SOM", "Somalia"}, {667, "SLE", "Sierra Leone"},
    {668, "STP", "Sao Tome and Principe"}, {669, "SWZ", "Eswatini"}, {670, "TCD", "Chad"}, {671, "TGO", "Togo"},
    {672, "TUN", "Tunisia"}, {674, "TZA", "Tanzania"}, {675, "UGA", "Uganda"},
    {676, "COD", "Democratic Republic of Congo"}, {677, "TZA", "Tanzania"}, {678, "ZMB", "Zambia"},
    {679, "ZWE", "Zimbabwe"}, {701, "ARG", "Argentina"}, {710, "BRA", "Brazil"}, {720, "BOL", "Bolivia"},
    {725, "CHL", "Chile"}, {730, "COL", "Colombia"}, {735, "ECU", "Ecuador"}, {740, "FLK", "Falkland Islands"},
    {745, "GUF", "French Guiana"}, {750, "GUY", "Guyana"}, {755, "PRY", "Paraguay"}, {760, "PER", "Peru"},
    {765, "SUR", "Suriname"}, {770, "URY", "Uruguay"}, {775, "VEN", "Venezuela"},
    {1000, "", "UnKnown"},  // the answer when no row matches: stays last
};
static_assert(sizeof regTable / sizeof regTable[0] > 200 && regTable[sizeof regTable / sizeof regTable[0] - 1].u32Mid == 1000);

}  // namespace

const char* GetRegInfoFromMMSI(ULONG ulMMSI) {
  unsigned char acDigits[24];
  if (ut_ltoa(static_cast<long>(ulMMSI), acDigits, 10) == nullptr) return "UnKnown";
  acDigits[3] = '\0';  // the first three digits (fewer for a short MMSI)
  const U32 u32Mid = static_cast<U32>(ut_atoi(acDigits));
  for (const MID_ROW& r : regTable) {
    if (r.u32Mid == u32Mid) return r.acName;
  }
  return regTable[sizeof regTable / sizeof regTable[0] - 1].acName;
}
