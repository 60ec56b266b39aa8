#include "tracks/track_layouts.h"

#include <array>
#include <stdexcept>
#include <string>

namespace game {

// The fifteen tracks. Each array is read as tile codes: code i sets the curve (digit 0), hill
// (digit 1) and roadside variant or line marker (digit 4) of tiles 5i to 5i + 4, while its pickup
// digits 2 and 3 lay a row of ten nitro pickups on tiles 10i to 10i + 9 when digit 3 is 1 and
// digit 2 is 1..9; so the pickup digits of the first half of an array cover the whole course.
// Curve digits: 1..4 left (1 sharpest), 5 straight, 6..9 right (9 sharpest). Hill digits: 1..4
// the road falls away, 5 level, 6..9 it rises, 0 a ledge (no slope, but the bike jumps off it);
// riding from level or rising road onto falling road throws the bike into the air.
// Every array: code 0 is the lead-in, code 1 the start line (digit 4 is 9), then the course, the
// finish line (the only other code with digit 4 of 9) and a run-out to coast on. The hill values
// of each array sum to zero, so the scenery ends at the height it started.
namespace {

// Slot 1, "desert1", shown as track 6: open desert: long sweepers and big crest jumps between the
// dunes, a tightening right, a huge jump.
constexpr auto kDesert1Codes = std::to_array<int>({
    // 0-1: lead-in and start line
    5500, 55009,
    // 2-11: straight with a slight fall, a right bend that tightens; lays the nitro rows of codes
    // 14-17
    5500, 55000, 55000, 54000, 63000, 54510, 85510, 95000, 55000, 55000,
    // 12-15: straight with a gentle climb back out of the hollow
    56000, 56000, 56000, 56000,
    // 16-27: long left sweeper; lays the nitro rows of codes 44-45
    4500, 3500, 3500, 3500, 3500, 3500, 3531, 3500, 3500, 3500,
    3500, 4500,
    // 28-33: straight with a big crest jump
    56002, 58002, 58002, 52002, 52002, 54002,
    // 34-45: long tight right sweeper; lays the nitro rows of codes 72-73
    65000, 75000, 85710, 85000, 85000, 85000, 85000, 85000, 85000, 85000,
    75000, 65000,
    // 46-50: straight with a hop
    55001, 56001, 54001, 55001, 55001,
    // 51-64: long left-right S-bend over a crest jump; lays the nitro rows of codes 112-113
    45003, 35003, 35003, 35003, 36003, 37113, 47003, 63003, 73003, 74003,
    75003, 75003, 75003, 65003,
    // 65-72: fast desert straight
    5500, 5500, 5500, 5500, 5500, 5500, 550, 5500,
    // 73-82: long tight left sweeper over a dip; lays the nitro rows of codes 146-147
    459100, 35000, 24000, 23000, 23000, 27000, 27000, 26000, 35000, 45000,
    // 83-91: straight with a crest pair
    5700, 5700, 5300, 5300, 5500, 5700, 5700, 5300, 5300,
    // 92-103: long right sweeper; lays the nitro rows of codes 184-185
    65212, 75002, 75002, 75002, 75002, 75002, 75002, 75002, 75002, 75002,
    75002, 65002,
    // 104-108: sharp left-right chicane
    55000, 25000, 55000, 85000, 55000,
    // 109-114: straight with a huge crest jump; lays the nitro rows of codes 220-221
    57001, 59811, 59001, 51001, 51001, 53001,
    // 115-128: long left sweeper over rollers
    45003, 35003, 35003, 36003, 34003, 36003, 34003, 36003, 34003, 36003,
    34003, 35003, 35003, 45003,
    // 129-133: straight
    5500, 5500, 5500, 5500, 5500,
    // 134-140: right bend that tightens
    65000, 75000, 75000, 85000, 85000, 95000, 95000,
    // 141-146: straight with a dip
    5400, 5300, 5300, 5700, 5700, 5600,
    // 147-158: tight right-left S-bend
    65002, 75002, 85002, 75002, 650020, 55002, 45002, 35002, 25002, 25002,
    35002, 45002,
    // 159-166: fast straight over a big crest jump
    55000, 56000, 58000, 58000, 52000, 52000, 54000, 55000,
    // 167-176: long left sweeper
    45001, 35001, 35001, 35001, 35001, 35001, 35001, 35001, 35001, 45001,
    // 177-181: right kink
    55003, 55003, 75003, 55003, 55003,
    // 182-191: long right sweeper over a crest jump
    650, 7500, 7600, 7700, 7700, 7300, 7300, 7400, 7500, 6500,
    // 192-197: straight with a deep dip
    54000, 52000, 52000, 58000, 58000, 56000,
    // 198-205: tight left bend
    4500, 3500, 2500, 2500, 2500, 2500, 3500, 4500,
    // 206-215: long right sweeper over a crest jump
    65002, 75002, 76002, 77002, 77002, 73002, 73002, 74002, 75002, 65002,
    // 216-226: tight left-right S-bend over a dip
    45000, 35000, 24000, 33000, 43000, 57000, 67000, 76000, 85000, 75000,
    65000,
    // 227-230: straight
    55001, 55001, 55001, 55001,
    // 231-235: straight to the finish line
    55003, 55003, 55003, 55003, 55003,
    // 236: finish line
    55009,
    // 237-242: run-out
    5500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kDesert1Codes.size() == 243);

// Slot 2, "desert2", shown as track 7: dune sea: whoops and rollers almost everywhere, S-bends and
// hairpins between the dunes.
constexpr auto kDesert2Codes = std::to_array<int>({
    // 0-1: lead-in and start line
    5500, 55009,
    // 2-6: straight off the grid
    5500, 5500, 5500, 5500, 5500,
    // 7-16: long right sweeper over rollers; lays the nitro rows of codes 18-19
    65001, 76001, 74711, 76001, 74001, 76001, 74001, 76001, 74001, 65001,
    // 17-22: straight with whoops
    56000, 54000, 56000, 54000, 56000, 54000,
    // 23-34: tight left-right S-bend; lays the nitro rows of codes 50-51
    4500, 3500, 2511, 3500, 4500, 5500, 6500, 7500, 8500, 8500,
    7500, 6500,
    // 35-40: straight with a big crest jump
    56002, 58002, 58002, 52002, 52002, 54002,
    // 41-50: long left sweeper over rollers; lays the nitro rows of codes 82-83
    45911, 36001, 34001, 36001, 34001, 36001, 34001, 36001, 34001, 45001,
    // 51-55: sharp right-left chicane
    5500, 8500, 5500, 2500, 5500,
    // 56-63: dune run: straight over whoops; lays the nitro rows of codes 114-115
    55001, 56211, 54001, 56001, 54001, 560010, 54001, 55001,
    // 64-71: tight right bend over a crest jump; lays the nitro rows of codes 142-143
    65000, 76000, 87000, 87000, 83000, 83000, 74000, 65810,
    // 72-75: straight
    5500, 5500, 5500, 5500,
    // 76-87: right-left S-bend over rollers
    65002, 75002, 76002, 74002, 76002, 64002, 46002, 34002, 36002, 34002,
    35002, 45002,
    // 88-93: left hairpin; lays the nitro rows of codes 176-177
    35411, 25001, 15001, 15001, 25001, 35001,
    // 94-99: straight with a huge crest jump
    5700, 5900, 5900, 510, 5100, 5300,
    // 100-109: left-right esses over whoops; lays the nitro rows of codes 208-209
    35001, 35001, 76001, 74001, 36611, 34001, 76001, 74001, 35001, 35001,
    // 110-115: straight with a dip
    54000, 53000, 53000, 57000, 57000, 56000,
    // 116-127: long tight right sweeper
    6500, 7500, 8500, 8500, 8500, 8500, 8500, 8500, 8500, 8500,
    7500, 6500,
    // 128-133: straight with a big crest jump
    56002, 58002, 58002, 52002, 52002, 54002,
    // 134-143: left-right S-bend over rollers
    45001, 36001, 340010, 36001, 44001, 66001, 74001, 76001, 74001, 65001,
    // 144-150: right bend that opens out
    9500, 9500, 850, 8500, 7500, 7500, 6500,
    // 151-156: straight with whoops
    56001, 54001, 56001, 54001, 56001, 54001,
    // 157-164: long left sweeper over a crest jump
    45000, 36000, 37000, 37000, 33000, 33000, 34000, 45000,
    // 165-174: long right sweeper over whoops
    6500, 7500, 7600, 7400, 7600, 7400, 7600, 7400, 7500, 650,
    // 175-180: straight with a dip
    54002, 53002, 53002, 57002, 57002, 56002,
    // 181-192: tight right-left S-bend over rollers
    65001, 75001, 86001, 74001, 66001, 54001, 46001, 34001, 26001, 24001,
    35001, 45001,
    // 193-198: straight with a big crest jump
    5600, 5800, 5800, 5200, 5200, 5400,
    // 199-204: left hairpin
    35001, 25001, 15001, 15001, 25001, 35001,
    // 205-214: right-left esses over whoops
    75000, 75000, 36000, 34000, 76000, 74000, 36000, 34000, 75000, 75000,
    // 215-218: straight
    55002, 55002, 55002, 55002,
    // 219-222: straight easing right for the line
    5500, 5500, 6500, 6500,
    // 223: finish line
    65009,
    // 224-229: run-out
    5500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kDesert2Codes.size() == 230);

// Slot 3, "desert3", shown as track 11: canyon: hairpins between the rock walls, tightening bends,
// ledges that throw the bike.
constexpr auto kDesert3Codes = std::to_array<int>({
    // 0-1: lead-in and start line
    5500, 55009,
    // 2-6: canyon floor straight off the grid
    5500, 5500, 5500, 5500, 5500,
    // 7-12: left hairpin; lays the nitro rows of codes 16-17
    35000, 25110, 15000, 15000, 25000, 35000,
    // 13-16: straight off a ledge
    5500, 5000, 5500, 5500,
    // 17-26: long tight right sweeper over a dip
    6500, 7500, 8400, 8300, 8300, 8700, 8700, 8600, 7500, 6500,
    // 27-30: straight; lays the nitro rows of codes 54-55
    55910, 55000, 55000, 55000,
    // 31-37: left bend that tightens
    4500, 3500, 3500, 2500, 2500, 1500, 1500,
    // 38-43: straight with a big crest jump
    56000, 58000, 58000, 52000, 52000, 54000,
    // 44-49: right hairpin under the overhang; lays the nitro rows of codes 92-93
    7500, 8500, 9521, 9500, 8500, 7500,
    // 50-53: straight with a hop
    5500, 5600, 5400, 5500,
    // 54-65: tight left-right S-bend over a crest jump; lays the nitro rows of codes 120-121
    45000, 350000, 25000, 36000, 47000, 57000, 63810, 73000, 84000, 85000,
    75000, 65000,
    // 66-69: straight
    5500, 5500, 5500, 5500,
    // 70-75: left hairpin
    35000, 25000, 15000, 15000, 25000, 35000,
    // 76-80: straight off a ledge; lays the nitro rows of codes 156-157
    5500, 5500, 5041, 5500, 5500,
    // 81-90: tight right-left esses through the narrows
    8500, 860, 5400, 2600, 2400, 5600, 8400, 8600, 5400, 2500,
    // 91-96: straight with a deep dip; lays the nitro rows of codes 192-193
    54000, 52000, 52000, 58000, 58000, 56610,
    // 97-106: long right sweeper over a crest jump
    6500, 7500, 7600, 7700, 7700, 7300, 7300, 7400, 7500, 6500,
    // 107-113: right bend that tightens; lays the nitro rows of codes 218-219
    65000, 75000, 75510, 850000, 85000, 95000, 95000,
    // 114-119: straight with a huge crest jump
    5700, 5900, 5900, 5100, 5100, 5300,
    // 120-131: tight right-left S-bend
    6500, 7500, 8500, 7500, 6500, 5500, 4500, 3500, 2500, 2500,
    3500, 4500,
    // 132-135: straight off a ledge
    55000, 50000, 55000, 55000,
    // 136-141: left hairpin under the overhang
    3500, 2500, 1500, 1500, 2500, 3500,
    // 142-147: straight with a dip
    54000, 53000, 53000, 57000, 57000, 56000,
    // 148-157: long tight right sweeper over a big crest jump
    6500, 7500, 8600, 8800, 8800, 8200, 8200, 8400, 7500, 6500,
    // 158-164: left bend that opens out
    1500, 1500, 2500, 2500, 3500, 3500, 4500,
    // 165-170: straight with a crest jump
    56000, 57000, 57000, 53000, 53000, 54000,
    // 171-176: right hairpin
    750, 8500, 9500, 9500, 8500, 7500,
    // 177-180: straight
    55000, 55000, 55000, 55000,
    // 181-192: tight left-right S-bend along the canyon wall
    4500, 3500, 2600, 3400, 4600, 5400, 6600, 7400, 8600, 8400,
    7500, 6500,
    // 193-196: straight off a ledge
    5500, 5000, 5500, 5500,
    // 197-206: long right sweeper over a dip
    65000, 75000, 740000, 73000, 73000, 77000, 77000, 76000, 75000, 65000,
    // 207-213: left bend that tightens
    4500, 3500, 3500, 2500, 2500, 1500, 1500,
    // 214-219: straight with a big crest jump
    56000, 58000, 58000, 52000, 52000, 54000,
    // 220-229: tight left-right esses through the narrows
    2500, 2500, 5500, 8500, 8500, 5500, 2500, 2500, 5500, 8500,
    // 230-235: straight with a crest jump
    5600, 5700, 5700, 5300, 5300, 5400,
    // 236-239: straight to the finish line
    55000, 55000, 55000, 55000,
    // 240: finish line
    55009,
    // 241-246: run-out
    5500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kDesert3Codes.size() == 247);

// Slot 4, "ufos1", shown as track 13: alien plain: endless esses over dips and rollers, hardly any
// nitro.
constexpr auto kUfos1Codes = std::to_array<int>({
    // 0-1: lead-in and start line
    5500, 55009,
    // 2-6: straight off the grid
    55000, 55000, 55000, 55000, 55000,
    // 7-18: left-right esses over rollers; lays the nitro rows of codes 36-37
    3500, 3500, 7600, 7400, 3600, 3400, 7600, 7400, 3600, 3400,
    7500, 7591,
    // 19-24: straight with a deep dip
    54000, 52000, 52000, 58000, 58000, 56000,
    // 25-34: tight right-left esses
    85000, 85000, 55000, 25000, 25000, 55000, 85000, 85000, 55000, 25000,
    // 35-40: straight with a crest jump
    5600, 5700, 5700, 5300, 5300, 5400,
    // 41-46: left hairpin
    35000, 25000, 15000, 15000, 25000, 35000,
    // 47-52: straight with a dip; lays the nitro rows of codes 96-97
    5400, 5321, 5300, 5700, 5700, 5600,
    // 53-64: left-right esses over whoops
    35000, 35000, 75000, 76000, 34000, 36000, 74000, 76000, 34000, 35000,
    750000, 75000,
    // 65-72: tight right bend over a crest jump
    65000, 76000, 87000, 87000, 83000, 83000, 74000, 65000,
    // 73-76: straight; lays the nitro rows of codes 150-151
    5500, 5500, 5581, 5500,
    // 77-88: tight right-left esses over a dip
    85000, 85000, 55000, 24000, 23000, 53000, 87000, 87000, 56000, 25000,
    25000, 55000,
    // 89-94: straight with a big crest jump
    5600, 5800, 5800, 5200, 5200, 5400,
    // 95-101: left bend that tightens
    45000, 35000, 35000, 25000, 25000, 15000, 15000,
    // 102-107: straight with a deep dip
    54000, 52000, 52000, 58000, 58000, 56000,
    // 108-117: left-right esses over rollers; lays the nitro rows of codes 220-221
    3500, 3600, 7441, 7600, 3400, 3600, 7400, 760, 3400, 3500,
    // 118-123: right hairpin
    75000, 85000, 95000, 95000, 85000, 75000,
    // 124-129: straight with a crest jump
    5600, 5700, 5700, 5300, 5300, 5400,
    // 130-141: right-left esses over a dip
    75000, 75000, 35000, 34000, 73000, 73000, 37000, 37000, 76000, 75000,
    350000, 35000,
    // 142-146: sharp left-right chicane
    55000, 25000, 55000, 85000, 55000,
    // 147-152: straight with a huge crest jump
    5700, 5900, 5900, 5100, 5100, 5300,
    // 153-164: tight left-right esses
    25000, 25000, 55000, 85000, 85000, 55000, 25000, 25000, 55000, 85000,
    85000, 55000,
    // 165-170: straight with a dip
    5400, 5300, 5300, 5700, 5700, 5600,
    // 171-180: long tight right sweeper over a crest jump
    65000, 75000, 86000, 87000, 87000, 83000, 83000, 84000, 75000, 65000,
    // 181-187: left bend that opens out
    15000, 15000, 25000, 25000, 35000, 35000, 45000,
    // 188-195: right-left esses
    7500, 7500, 3500, 350, 7500, 7500, 3500, 3500,
    // 196-201: straight with a big crest jump
    56000, 58000, 58000, 52000, 52000, 54000,
    // 202-213: tight left-right esses over rollers
    2500, 2500, 5600, 8400, 8600, 5400, 2600, 2400, 5600, 8400,
    8500, 5500,
    // 214-219: right hairpin
    75000, 85000, 95000, 95000, 85000, 75000,
    // 220-225: straight with a dip
    54000, 53000, 53000, 57000, 57000, 56000,
    // 226-237: right-left esses over whoops
    7500, 750, 3500, 3600, 7400, 7600, 3400, 3600, 7400, 7500,
    3500, 3500,
    // 238-243: straight with a deep dip
    54000, 52000, 52000, 58000, 58000, 56000,
    // 244-247: straight to the finish line
    5500, 5500, 5500, 5500,
    // 248: finish line
    55009,
    // 249-254: run-out
    5500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kUfos1Codes.size() == 255);

// Slot 5, "ufos2", shown as track 5: crater field: starts inside a left bend; deep dips and
// crater-rim jumps, plenty of nitro.
constexpr auto kUfos2Codes = std::to_array<int>({
    // 0-1: lead-in and start line
    3600, 24009,
    // 2-4: left bend out of the start, straightening
    3500, 4500, 5500,
    // 5-10: crater floor: straight through a deep dip; lays the nitro rows of codes 20-21
    54000, 52000, 52000, 58000, 58000, 56210,
    // 11-20: long right sweeper over a crest jump; lays the nitro rows of codes 22-23
    65211, 75001, 76001, 77001, 77001, 73001, 73001, 74001, 75001, 65001,
    // 21-25: straight
    5500, 5500, 5500, 5500, 5500,
    // 26-33: tight left bend over a dip; lays the nitro rows of codes 58-61
    45001, 34001, 23001, 23811, 27811, 27001, 36001, 45001,
    // 34-37: right-left chicane
    55000, 75000, 35000, 55000,
    // 38-43: straight over a crater rim
    5600, 5800, 5800, 5200, 5200, 5400,
    // 44-55: left-right S-bend over rollers; lays the nitro rows of codes 98-101
    45000, 35000, 36000, 34000, 36000, 44410, 66410, 74000, 76000, 74000,
    75000, 650000,
    // 56-60: straight with a hop
    55001, 56001, 54001, 55001, 55001,
    // 61-69: long tight right sweeper over a deep dip; lays the nitro rows of codes 136-139
    6500, 7400, 8200, 8200, 8800, 8800, 8600, 7561, 6561,
    // 70-75: straight with a crest jump
    56001, 57001, 57001, 53001, 53001, 54001,
    // 76-87: long left sweeper over a dip
    45000, 35000, 35000, 34000, 33000, 33000, 37000, 37000, 36000, 35000,
    35000, 45000,
    // 88-92: right kink; lays the nitro rows of codes 176-179
    5551, 5551, 7500, 550, 5500,
    // 93-98: straight over a crater rim
    56000, 58000, 58000, 52000, 52000, 54000,
    // 99-108: left-right esses; lays the nitro rows of codes 214-217
    35001, 35001, 75001, 75001, 35001, 35001, 75001, 75001, 35311, 35311,
    // 109-114: right hairpin
    7500, 8500, 9500, 9500, 8500, 7500,
    // 115-120: straight with a deep dip
    54001, 52001, 52001, 58001, 58001, 56001,
    // 121-132: right-left S-bend over a crest jump
    65000, 75000, 75000, 76000, 77000, 67000, 43000, 33000, 34000, 350000,
    35000, 45000,
    // 133-137: straight
    5500, 5500, 5500, 5500, 5500,
    // 138-147: long tight left sweeper over whoops
    45000, 35000, 26000, 24000, 26000, 24000, 26000, 24000, 35000, 45000,
    // 148-153: straight over a crater rim
    56001, 58001, 58001, 52001, 52001, 54001,
    // 154-163: long right sweeper over a dip
    6500, 7500, 7400, 7300, 7300, 7700, 7700, 7600, 7500, 6500,
    // 164-168: sharp left-right chicane
    55001, 25001, 55001, 85001, 55001,
    // 169-176: long left sweeper over a crest jump
    45000, 36000, 37000, 37000, 33000, 33000, 34000, 45000,
    // 177-182: straight over the big crater rim
    5700, 5900, 5900, 5100, 5100, 5300,
    // 183-194: tight left-right S-bend over a dip
    45000, 35000, 25000, 34000, 43000, 53000, 67000, 77000, 86000, 85000,
    75000, 65000,
    // 195-199: straight with a hop
    55001, 56001, 54001, 55001, 55001,
    // 200-209: long right sweeper over a deep dip
    650, 7500, 7400, 7200, 7200, 7800, 7800, 7600, 7500, 6500,
    // 210-215: left kink over a crest jump
    56001, 57001, 37001, 53001, 53001, 54001,
    // 216-223: tight left bend
    45000, 35000, 25000, 25000, 25000, 25000, 35000, 45000,
    // 224-236: final straight to the finish line
    5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500,
    5500, 5500, 5500,
    // 237: finish line
    45009,
    // 238-243: run-out
    5500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kUfos2Codes.size() == 244);

// Slot 6, "kubbe1", shown as track 14: dome highlands: long and sharp, hairpins, ledges, crest
// pairs and huge jumps.
constexpr auto kKubbe1Codes = std::to_array<int>({
    // 0-1: lead-in and start line
    5500, 55009,
    // 2-6: straight off the grid
    5500, 5500, 5500, 5500, 5500,
    // 7-16: long tight left sweeper over rollers; lays the nitro rows of codes 22-23
    45000, 36000, 24000, 26000, 24810, 26000, 24000, 26000, 34000, 45000,
    // 17-22: straight with a big crest jump
    5600, 5800, 5800, 5200, 5200, 5400,
    // 23-28: right hairpin
    75000, 85000, 95000, 95000, 85000, 75000,
    // 29-32: straight with a kicker; lays the nitro rows of codes 60-61
    55000, 50410, 55000, 55000,
    // 33-44: tight left-right S-bend over a crest pair
    4500, 3700, 2700, 3300, 4300, 5500, 6700, 7700, 8300, 8300,
    7500, 6500,
    // 45-50: straight with a deep dip; lays the nitro rows of codes 98-99
    54000, 52000, 52000, 58000, 58610, 56000,
    // 51-57: right bend that tightens
    6500, 7500, 7500, 8500, 8500, 9500, 9500,
    // 58-63: straight with a huge crest jump
    57000, 59000, 59000, 51000, 510000, 53000,
    // 64-75: tight left-right esses over whoops; lays the nitro rows of codes 136-137
    25000, 25000, 55000, 86000, 84510, 56000, 24000, 26000, 54000, 85000,
    85000, 55000,
    // 76-80: sharp right-left chicane
    5500, 8500, 5500, 2500, 5500,
    // 81-86: straight with a big crest jump; lays the nitro rows of codes 172-173
    56000, 58000, 58000, 52000, 52000, 54310,
    // 87-92: left hairpin
    3500, 2500, 1500, 1500, 2500, 3500,
    // 93-98: straight with a dip
    54000, 53000, 53000, 57000, 57000, 56000,
    // 99-110: long tight right sweeper over rollers; lays the nitro rows of codes 212-213
    65000, 75000, 86000, 84000, 86000, 84000, 86000, 84710, 86000, 84000,
    75000, 65000,
    // 111-117: left bend that opens out
    1500, 1500, 2500, 250, 3500, 3500, 4500,
    // 118-122: straight with a kicker; lays the nitro rows of codes 244-245
    55000, 55000, 50000, 55000, 55110,
    // 123-134: tight right-left S-bend over a crest jump
    6500, 7500, 8500, 7600, 6700, 5700, 4300, 3300, 2400, 2500,
    3500, 4500,
    // 135-140: straight with a huge crest jump
    57000, 59000, 59000, 51000, 510000, 53000,
    // 141-150: long left sweeper over a deep dip
    45000, 35000, 34000, 32000, 32000, 38000, 38000, 36000, 35000, 45000,
    // 151-155: sharp left-right chicane
    5500, 2500, 5500, 8500, 5500,
    // 156-161: right hairpin
    75000, 85000, 95000, 95000, 85000, 75000,
    // 162-170: straight with a crest pair
    5700, 5700, 5300, 5300, 5500, 5700, 5700, 530, 5300,
    // 171-182: right-left esses over whoops
    75000, 75000, 35000, 36000, 74000, 76000, 34000, 36000, 74000, 75000,
    35000, 35000,
    // 183-189: left bend that tightens
    45000, 35000, 35000, 25000, 25000, 15000, 15000,
    // 190-195: straight with a big crest jump
    5600, 5800, 5800, 5200, 5200, 5400,
    // 196-205: long tight right sweeper over a dip
    65000, 75000, 84000, 83000, 83000, 87000, 87000, 86000, 75000, 650000,
    // 206-211: left hairpin
    3500, 2500, 1500, 1500, 2500, 3500,
    // 212-216: straight
    55000, 55000, 55000, 55000, 55000,
    // 217-221: straight with a hop
    55000, 56000, 54000, 55000, 55000,
    // 222-233: tight left-right S-bend over rollers
    4500, 3500, 2600, 3400, 4600, 5400, 6600, 7400, 860, 8400,
    7500, 6500,
    // 234-239: straight with a huge crest jump
    57000, 59000, 59000, 51000, 51000, 53000,
    // 240-246: right bend that opens out
    9500, 9500, 8500, 8500, 7500, 7500, 6500,
    // 247-256: tight left-right esses over a dip
    25000, 25000, 54000, 83000, 83000, 57000, 27000, 26000, 55000, 85000,
    // 257-260: straight with a kicker
    55000, 50000, 55000, 55000,
    // 261-266: straight to the finish line
    5500, 5500, 5500, 5500, 5500, 5500,
    // 267: finish line
    55009,
    // 268-273: run-out
    5500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kKubbe1Codes.size() == 274);

// Slot 7, "kubbe2", shown as track 4: among the domes: rolling hills all the way, medium sweepers
// and crest pairs.
constexpr auto kKubbe2Codes = std::to_array<int>({
    // 0-1: lead-in and start line
    5500, 55009,
    // 2-6: straight off the grid
    5500, 5500, 5500, 5500, 5500,
    // 7-16: long left sweeper over rollers; lays the nitro rows of codes 20-21
    45000, 36000, 34000, 36410, 34000, 36000, 34000, 36000, 34000, 45000,
    // 17-22: straight with a crest jump
    56001, 57001, 57001, 53001, 53001, 54001,
    // 23-32: long tight right sweeper over whoops; lays the nitro rows of codes 54-55
    6500, 7500, 8600, 8400, 8661, 8400, 8600, 8400, 7500, 6500,
    // 33-37: straight
    55000, 55000, 55000, 55000, 55000,
    // 38-49: left-right S-bend over a crest pair; lays the nitro rows of codes 88-89
    45001, 37001, 37001, 33001, 33001, 45001, 67511, 77001, 73001, 73001,
    75001, 65001,
    // 50-55: straight with a dip
    5400, 5300, 5300, 5700, 5700, 5600,
    // 56-63: long right sweeper over a hop; lays the nitro rows of codes 122-123
    65000, 75000, 75000, 76000, 74000, 75310, 75000, 650000,
    // 64-69: left bend that tightens
    45001, 35001, 35001, 35001, 25001, 25001,
    // 70-75: straight with a big crest jump
    5600, 5800, 580, 5200, 5200, 5400,
    // 76-87: long right sweeper over rollers; lays the nitro rows of codes 156-157
    65000, 75000, 76710, 74000, 76000, 74000, 76000, 74000, 76000, 74000,
    75000, 65000,
    // 88-91: left-right chicane
    55001, 35001, 75001, 55001,
    // 92-97: straight with a deep dip; lays the nitro rows of codes 190-191
    5400, 5200, 5200, 5811, 5800, 5600,
    // 98-107: long tight left sweeper over a crest jump
    45000, 35000, 26000, 27000, 27000, 23000, 23000, 24000, 35000, 45000,
    // 108-112: straight; lays the nitro rows of codes 224-225
    55001, 55001, 55001, 55001, 55911,
    // 113-122: right-left esses over whoops
    7500, 7500, 3600, 3400, 7600, 7400, 3600, 3400, 7500, 7500,
    // 123-128: straight with a crest jump
    56000, 57000, 57000, 53000, 53000, 54000,
    // 129-136: long left sweeper over a dip
    45001, 34001, 33001, 33001, 37001, 37001, 36001, 45001,
    // 137-142: right bend that opens out
    8500, 8500, 7500, 7500, 7500, 6500,
    // 143-148: straight with a hop
    55000, 55000, 56000, 54000, 550000, 55000,
    // 149-160: right-left S-bend over rollers
    65001, 75001, 76001, 74001, 76001, 64001, 46001, 34001, 36001, 34001,
    35001, 45001,
    // 161-166: straight with a big crest jump
    5600, 5800, 5800, 5200, 5200, 5400,
    // 167-176: long left sweeper
    45000, 35000, 35000, 35000, 35000, 35000, 35000, 35000, 35000, 45000,
    // 177-184: tight right bend over a crest jump
    65001, 76001, 87001, 87001, 83001, 83001, 74001, 65001,
    // 185-190: straight with a dip
    540, 5300, 5300, 5700, 5700, 5600,
    // 191-200: long right sweeper over whoops
    65000, 75000, 76000, 74000, 76000, 74000, 76000, 74000, 75000, 65000,
    // 201-209: straight with a crest pair
    57001, 57001, 53001, 53001, 55001, 57001, 57001, 53001, 53001,
    // 210-221: tight left-right S-bend over rollers
    4500, 3500, 2600, 3400, 4600, 5400, 6600, 7400, 8600, 8400,
    7500, 6500,
    // 222-227: straight with a deep dip
    54000, 52000, 52000, 58000, 58000, 56000,
    // 228-235: long right sweeper over a crest jump
    65001, 76001, 77001, 77001, 73001, 73001, 74001, 65001,
    // 236-240: straight to the finish line
    5500, 5500, 5500, 5500, 5500,
    // 241: finish line
    55009,
    // 242-247: run-out
    5500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kKubbe2Codes.size() == 248);

// Slot 8, "missile", shown as track 12: test range: long fast straights, ramps and huge crest
// jumps, a few sharp bends.
constexpr auto kMissileCodes = std::to_array<int>({
    // 0-1: lead-in and start line
    5500, 55009,
    // 2-9: range straight off the grid
    5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500,
    // 10-17: fast straight off a ramp; lays the nitro rows of codes 24-25
    55000, 55000, 55610, 50000, 55000, 55000, 55000, 55000,
    // 18-25: tight left bend
    4500, 3500, 2500, 2500, 2500, 2500, 3500, 4500,
    // 26-35: long straight over a huge crest jump; lays the nitro rows of codes 62-63
    55000, 55000, 57000, 59000, 59000, 51510, 51000, 53000, 55000, 55000,
    // 36-42: right bend that tightens
    65000, 75000, 75000, 85000, 85000, 95000, 95000,
    // 43-50: fast straight off a ramp
    5500, 5500, 5500, 5000, 5500, 5500, 5500, 5500,
    // 51-62: tight left-right S-bend over a dip; lays the nitro rows of codes 102-103
    45310, 35000, 25000, 34000, 43000, 53000, 67000, 77000, 86000, 85000,
    750000, 65000,
    // 63-72: long straight over a big crest jump; lays the nitro rows of codes 144-145
    5500, 5500, 5600, 5800, 5800, 5200, 5200, 5400, 5500, 5571,
    // 73-78: right hairpin
    75000, 85000, 95000, 95000, 85000, 75000,
    // 79-86: straight with whoops
    55000, 56000, 54000, 56000, 54000, 56000, 54000, 55000,
    // 87-96: long left sweeper; lays the nitro rows of codes 182-183
    4500, 3500, 3500, 3500, 3511, 350, 3500, 3500, 3500, 4500,
    // 97-106: long straight over a huge crest jump
    55000, 55000, 57000, 59000, 59000, 51000, 51000, 53000, 55000, 55000,
    // 107-111: sharp right-left chicane; lays the nitro rows of codes 222-223
    5500, 8500, 5500, 2500, 5591,
    // 112-119: fast straight off a ramp
    55000, 55000, 55000, 50000, 55000, 55000, 55000, 55000,
    // 120-125: left hairpin
    35000, 25000, 15000, 15000, 25000, 35000,
    // 126-135: long straight through a deep dip
    5500, 5500, 5400, 5200, 5200, 5800, 5800, 5600, 5500, 5500,
    // 136-145: long tight right sweeper over a crest jump
    65000, 75000, 86000, 87000, 87000, 83000, 83000, 84000, 75000, 65000,
    // 146-153: fast straight over a huge crest jump
    5500, 5700, 5900, 5900, 510, 5100, 5300, 5500,
    // 154-160: left bend that opens out
    150000, 15000, 25000, 25000, 35000, 35000, 45000,
    // 161-168: fast straight off a ramp
    55000, 55000, 55000, 50000, 55000, 55000, 55000, 55000,
    // 169-176: long right sweeper
    6500, 7500, 7500, 7500, 7500, 7500, 7500, 6500,
    // 177-184: straight with a big crest jump
    55000, 56000, 58000, 58000, 52000, 52000, 54000, 55000,
    // 185-194: long straight over a huge crest jump
    5500, 5500, 5700, 5900, 5900, 5100, 5100, 530, 5500, 5500,
    // 195-204: long tight left sweeper off a ramp
    45000, 35000, 25000, 25000, 20000, 25000, 25000, 25000, 35000, 45000,
    // 205-212: straight with a deep dip
    55000, 54000, 52000, 52000, 58000, 58000, 56000, 55000,
    // 213-219: right bend that tightens
    6500, 7500, 7500, 8500, 8500, 9500, 9500,
    // 220-227: straight with a big crest jump
    55000, 56000, 58000, 58000, 52000, 52000, 54000, 55000,
    // 228-236: final straight
    55000, 55000, 55000, 55000, 55000, 55000, 55000, 55000, 55000,
    // 237-240: slight right over a rise onto the line
    5500, 5600, 6500, 6500,
    // 241: finish line
    54009,
    // 242-247: run-out
    5500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kMissileCodes.size() == 248);

// Slot 9, "kemer", shown as track 3: coast road: long flowing S-bends round the bays and headlands,
// few hills.
constexpr auto kKemerCodes = std::to_array<int>({
    // 0-1: lead-in and start line
    5500, 55009,
    // 2-7: shore straight off the grid
    5500, 5500, 5500, 5500, 5500, 5500,
    // 8-21: long flowing left-right S-bend; lays the nitro rows of codes 16-17, 40-41
    45510, 35000, 35000, 35000, 35000, 35000, 45000, 65000, 75000, 75000,
    75000, 75000, 75310, 65000,
    // 22-26: straight with a hop
    55002, 56002, 54002, 55002, 55002,
    // 27-38: long right sweeper; lays the nitro rows of codes 66-67
    65001, 75001, 75001, 75001, 75001, 75001, 75711, 75001, 75001, 75001,
    750010, 65001,
    // 39-50: left-right S-bend over a crest jump; lays the nitro rows of codes 92-93
    4500, 3500, 3500, 3600, 3700, 4700, 6300, 7311, 7400, 7500,
    750, 6500,
    // 51-56: straight
    55002, 55002, 55002, 55002, 55002, 55002,
    // 57-66: long tight left sweeper round the bay; lays the nitro rows of codes 114-115
    45910, 35000, 25000, 25000, 25000, 25000, 25000, 25000, 35000, 45000,
    // 67-70: straight
    5500, 5500, 5500, 5500,
    // 71-84: long flowing right-left S-bend over a dip; lays the nitro rows of codes 142-143,
    // 168-169
    65210, 75000, 75000, 75000, 74000, 73000, 63000, 47000, 37000, 36000,
    35000, 35000, 35000, 45810,
    // 85-89: right kink
    55002, 55002, 75002, 55002, 55002,
    // 90-98: long left sweeper over a crest jump; lays the nitro rows of codes 192-193
    45001, 36001, 37001, 37001, 33001, 33001, 34411, 35001, 450010,
    // 99-108: cliff-top esses
    7500, 7500, 3500, 3500, 7500, 7500, 3500, 3500, 7500, 7500,
    // 109-114: straight with a hop
    55002, 55002, 56002, 54002, 55002, 55002,
    // 115-124: long tight right sweeper round the headland
    65000, 75000, 85000, 85000, 85000, 85000, 85000, 85000, 75000, 65000,
    // 125-129: straight
    5500, 5500, 5500, 5500, 5500,
    // 130-141: left-right S-bend over rollers
    45000, 35000, 36000, 34000, 36000, 44000, 66000, 74000, 76000, 74000,
    75000, 65000,
    // 142-149: long right sweeper over a big crest jump
    65002, 76002, 78002, 78002, 72002, 72002, 74002, 65002,
    // 150-155: straight
    55001, 55001, 55001, 55001, 55001, 55001,
    // 156-167: tight right-left S-bend
    6500, 750, 8500, 7500, 6500, 5500, 4500, 3500, 2500, 2500,
    3500, 4500,
    // 168-173: straight with a dip
    54002, 530020, 53002, 57002, 57002, 56002,
    // 174-185: long left sweeper
    45000, 35000, 35000, 35000, 35000, 35000, 35000, 35000, 35000, 35000,
    35000, 45000,
    // 186-190: sharp right-left chicane
    5500, 8500, 5500, 2500, 5500,
    // 191-198: long right sweeper over a crest jump
    65000, 76000, 77000, 77000, 73000, 73000, 74000, 65000,
    // 199-203: straight to the finish line
    55002, 55002, 55002, 55002, 55002,
    // 204: finish line
    55009,
    // 205-213: run-out
    5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kKemerCodes.size() == 214);

// Slot 10, "city1", shown as track 15: night city in the rain, the longest: chicanes, hairpins
// round the blocks, flyovers, underpasses, a long final sprint.
constexpr auto kCity1Codes = std::to_array<int>({
    // 0-1: lead-in and start line
    5500, 55009,
    // 2-6: wet straight off the grid
    5500, 5500, 5500, 5500, 5500,
    // 7-11: sharp left-right chicane; lays the nitro rows of codes 20-21
    55001, 25001, 55001, 85311, 55001,
    // 12-21: long tight right sweeper over rollers
    65000, 76000, 84000, 86000, 84000, 86000, 84000, 86000, 74000, 65000,
    // 22-27: straight over the flyover; lays the nitro rows of codes 52-53
    5600, 5800, 5800, 5200, 5271, 5400,
    // 28-33: left hairpin round the block
    35000, 25000, 15000, 15000, 25000, 35000,
    // 34-37: straight with a hop
    55001, 56001, 54001, 55001,
    // 38-49: tight right-left esses down the avenue; lays the nitro rows of codes 84-85
    8500, 8500, 5500, 2500, 2511, 5500, 8500, 8500, 5500, 2500,
    2500, 5500,
    // 50-55: straight through the underpass
    54001, 52001, 52001, 58001, 58001, 56001,
    // 56-62: left bend that tightens; lays the nitro rows of codes 118-119
    45000, 35000, 35000, 25910, 25000, 15000, 15000,
    // 63-67: sharp right-left chicane
    5500, 8500, 5500, 2500, 5500,
    // 68-73: straight over the big flyover
    57000, 59000, 59000, 51000, 51000, 53000,
    // 74-85: tight left-right S-bend over whoops; lays the nitro rows of codes 150-151
    45001, 35211, 250010, 36001, 44001, 56001, 64001, 76001, 84001, 85001,
    75001, 65001,
    // 86-91: right hairpin round the block
    7500, 8500, 9500, 9500, 8500, 7500,
    // 92-97: straight with a crest jump; lays the nitro rows of codes 186-187
    56001, 57811, 57001, 53001, 53001, 54001,
    // 98-109: left-right esses over rollers; lays the nitro rows of codes 216-217
    35000, 35000, 76000, 74000, 36000, 34000, 76000, 74000, 36000, 34000,
    75410, 75000,
    // 110-114: sharp right-left chicane
    5500, 8500, 5500, 2500, 5500,
    // 115-120: straight with a dip
    54000, 53000, 53000, 57000, 57000, 56000,
    // 121-130: long tight left sweeper over a crest pair; lays the nitro rows of codes 250-251
    47001, 37001, 23001, 23001, 25611, 27001, 27001, 23001, 33001, 45001,
    // 131-137: right bend that opens out
    9500, 9500, 8500, 8500, 7500, 7500, 6500,
    // 138-143: straight over the flyover; lays the nitro rows of codes 284-285
    56001, 58001, 58001, 52001, 52511, 54001,
    // 144-155: tight right-left S-bend
    65000, 75000, 85000, 75000, 65000, 55000, 45000, 35000, 25000, 25000,
    35000, 45000,
    // 156-160: sharp left-right chicane
    550, 2500, 5500, 8500, 5500,
    // 161-166: straight through the underpass
    54000, 52000, 52000, 580000, 58000, 56000,
    // 167-172: left hairpin round the block
    35001, 25001, 15001, 15001, 25001, 35001,
    // 173-182: right-left esses over whoops
    7500, 7500, 3600, 3400, 7600, 7400, 3600, 3400, 7500, 7500,
    // 183-188: straight over the big flyover
    57001, 59001, 59001, 51001, 51001, 53001,
    // 189-195: right bend that tightens
    65000, 75000, 75000, 85000, 85000, 95000, 95000,
    // 196-200: sharp left-right chicane
    5500, 2500, 5500, 8500, 5500,
    // 201-210: long tight left sweeper over rollers
    45000, 36000, 24000, 26000, 24000, 26000, 24000, 26000, 34000, 45000,
    // 211-216: straight with a crest jump
    56001, 57001, 57001, 53001, 53001, 54001,
    // 217-222: right hairpin
    7500, 8500, 9500, 9500, 8500, 7500,
    // 223-232: left-right S-bend over a dip
    45001, 35001, 34001, 33001, 43001, 67001, 77001, 76001, 75001, 65001,
    // 233-238: straight with a hop
    55000, 55000, 56000, 54000, 55000, 55000,
    // 239-250: tight left-right esses down the avenue
    2500, 2500, 560, 8400, 8600, 5400, 2600, 2400, 5600, 8400,
    8500, 5500,
    // 251-255: sharp right-left chicane
    55000, 85000, 55000, 25000, 55000,
    // 256-261: straight over the flyover
    56001, 58001, 58001, 52001, 52001, 54001,
    // 262-271: long tight right sweeper over a dip
    6500, 7500, 8400, 8300, 8300, 8700, 8700, 8600, 7500, 6500,
    // 272-277: left hairpin round the block
    35001, 25001, 15001, 15001, 25001, 35001,
    // 278-296: final straight
    5500, 5500, 550, 5500, 5500, 5500, 5500, 5500, 5500, 5500,
    5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500,
    // 297-300: straight into the left-hander at the line
    55000, 45000, 45000, 35000,
    // 301: finish line
    35009,
    // 302-312: run-out
    4500, 5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500, 5500,
    5500,
});
static_assert(kCity1Codes.size() == 313);

// Slot 11, "city2", shown as track 1: wide avenues: gentle sweepers, easy chicanes and hops, nitro
// everywhere.
constexpr auto kCity2Codes = std::to_array<int>({
    // 0-1: lead-in and start line
    5500, 55009,
    // 2-9: avenue straight off the grid; lays the nitro rows of codes 16-19
    5500, 5500, 5500, 5500, 5500, 5500, 5571, 5571,
    // 10-19: long left sweeper; lays the nitro rows of codes 20-21
    45712, 35002, 35002, 35002, 35002, 35002, 35002, 35002, 35002, 45002,
    // 20-27: straight with a hop; lays the nitro rows of codes 44-49
    55000, 55000, 55110, 56110, 54110, 55000, 55000, 55000,
    // 28-37: long right sweeper; lays the nitro rows of codes 72-75
    65001, 75001, 75001, 75001, 75001, 75001, 75001, 75001, 75911, 65911,
    // 38-41: left-right chicane; lays the nitro rows of codes 76-77
    5591, 3500, 7500, 5500,
    // 42-47: straight with a crest jump
    56001, 57001, 57001, 53001, 53001, 54001,
    // 48-59: long gentle left curve; lays the nitro rows of codes 100-105
    45002, 45002, 45212, 45212, 45212, 45002, 45002, 45002, 45002, 45002,
    45002, 450020,
    // 60-67: gentle right-left esses; lays the nitro rows of codes 128-133
    6500, 6500, 4500, 4500, 6581, 6581, 4581, 4500,
    // 68-75: straight with a dip
    55002, 54002, 53002, 53002, 57002, 57002, 56002, 55002,
    // 76-83: long right sweeper over a rise; lays the nitro rows of codes 156-161
    65000, 75000, 75410, 76410, 76410, 75000, 75000, 65000,
    // 84-88: left kink over a fall
    55001, 54001, 34001, 55001, 55001,
    // 89-100: left-right S-bend; lays the nitro rows of codes 184-189
    4500, 3500, 3500, 3561, 3561, 4561, 6500, 750, 7500, 7500,
    7500, 6500,
    // 101-110: straight with whoops; lays the nitro rows of codes 212-217
    55001, 55001, 56001, 54001, 56001, 54511, 56511, 54511, 55001, 55001,
    // 111-117: tight right bend
    65002, 75002, 85002, 85002, 85002, 75002, 65002,
    // 118-123: straight; lays the nitro rows of codes 242-243
    5500, 5500, 5500, 5531, 5500, 5500,
    // 124-133: long left sweeper over a crest jump
    45002, 35002, 36002, 37002, 37002, 33002, 33002, 34002, 35002, 45002,
    // 134-137: right-left chicane
    55000, 75000, 35000, 55000,
    // 138-145: straight with a hop
    55001, 55001, 55001, 56001, 54001, 55001, 55001, 55001,
    // 146-152: tight left bend
    4500, 3500, 2500, 2500, 2500, 3500, 4500,
    // 153-157: straight
    55001, 55001, 55001, 550010, 55001,
    // 158-169: right-left S-bend over a dip
    65002, 75002, 75002, 74002, 73002, 63002, 47002, 37002, 36002, 35002,
    35002, 45002,
    // 170-177: straight with a crest jump
    5500, 5600, 5700, 5700, 5300, 5300, 5400, 5500,
    // 178-186: long left sweeper
    45002, 35002, 35002, 35002, 35002, 35002, 35002, 35002, 45002,
    // 187-191: right kink
    55000, 55000, 75000, 55000, 55000,
    // 192-202: long right sweeper over a hop
    65001, 75001, 75001, 75001, 76001, 74001, 75001, 75001, 75001, 75001,
    65001,
    // 203-210: boulevard straight
    5500, 550, 5500, 5500, 5500, 5500, 5500, 5500,
    // 211-218: left-right esses
    35001, 35001, 75001, 75001, 35001, 35001, 75001, 75001,
    // 219-224: straight with a crest jump
    56002, 57002, 57002, 53002, 53002, 54002,
    // 225-234: long gentle right curve
    6500, 6500, 6500, 6500, 6500, 6500, 6500, 6500, 6500, 6500,
    // 235-238: left-right chicane
    55002, 35002, 75002, 55002,
    // 239-248: long left sweeper over a dip
    45000, 35000, 34000, 33000, 33000, 37000, 37000, 36000, 35000, 45000,
    // 249-254: straight with a hop
    55001, 55001, 56001, 54001, 55001, 55001,
    // 255-256: straight to the finish line
    5500, 4500,
    // 257: finish line
    35009,
    // 258-263: run-out
    4500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kCity2Codes.size() == 264);

// Slot 12, "city3", shown as track 10: downtown: tight chicanes and hairpins round the blocks,
// short straights, a flyover.
constexpr auto kCity3Codes = std::to_array<int>({
    // 0-1: lead-in and start line
    5567, 55009,
    // 2-5: short straight off the grid
    55003, 55003, 55003, 55003,
    // 6-10: sharp left-right chicane
    5500, 2500, 5500, 8500, 5500,
    // 11-14: straight with a hop; lays the nitro rows of codes 26-29
    55002, 56002, 54112, 55112,
    // 15-19: sharp right-left chicane
    55000, 85000, 55000, 25000, 55000,
    // 20-25: left hairpin round the block
    35001, 25001, 15001, 15001, 25001, 35001,
    // 26-31: straight with a crest jump
    56003, 57003, 57003, 53003, 53003, 54003,
    // 32-41: right-left esses down the avenue; lays the nitro rows of codes 78-81
    75002, 75002, 35002, 35002, 75002, 75002, 35002, 35912, 75912, 75002,
    // 42-46: sharp left-right chicane
    55003, 25003, 55003, 85003, 55003,
    // 47-52: straight with a dip
    5400, 5300, 5300, 5700, 5700, 5600,
    // 53-59: right bend that tightens
    65002, 75002, 75002, 850020, 85002, 95002, 95002,
    // 60-63: straight
    55000, 55000, 55000, 55000,
    // 64-73: tight left-right S-bend over whoops; lays the nitro rows of codes 128-131
    35211, 25211, 26001, 34001, 56001, 64001, 76001, 84001, 75001, 65001,
    // 74-77: right-left chicane
    55003, 75003, 35003, 55003,
    // 78-83: straight over the flyover
    56002, 58002, 58002, 52002, 52002, 54002,
    // 84-89: right hairpin round the block
    75003, 85003, 95003, 95003, 85003, 75003,
    // 90-93: straight; lays the nitro rows of codes 180-183
    5581, 5581, 5500, 5500,
    // 94-98: sharp left-right chicane
    55002, 25002, 55002, 85002, 55002,
    // 99-108: left-right esses over rollers
    35000, 36000, 74000, 76000, 34000, 36000, 74000, 76000, 34000, 35000,
    // 109-114: straight with a crest jump
    56001, 57001, 57001, 53001, 53001, 54001,
    // 115-122: tight left bend; lays the nitro rows of codes 230-233
    45413, 35413, 25003, 25003, 25003, 25003, 35003, 45003,
    // 123-127: sharp right-left chicane
    55002, 85002, 55002, 250020, 55002,
    // 128-133: straight through the underpass
    54003, 52003, 52003, 58003, 58003, 56003,
    // 134-143: tight right-left S-bend
    750, 8500, 8500, 7500, 5500, 4500, 3500, 2500, 3500, 450,
    // 144-147: left-right chicane
    55002, 35002, 75002, 55002,
    // 148-153: left hairpin round the block
    35000, 25000, 15000, 15000, 25000, 35000,
    // 154-159: straight with a crest jump
    56001, 57001, 57001, 53001, 53001, 54001,
    // 160-167: right-left esses
    75003, 75003, 35003, 35003, 75003, 75003, 35003, 35003,
    // 168-172: sharp left-right chicane
    55002, 25002, 55002, 85002, 55002,
    // 173-180: tight right bend over a dip
    65003, 74003, 83003, 83003, 87003, 87003, 76003, 65003,
    // 181-185: straight with a hop
    5500, 5600, 5400, 5500, 5500,
    // 186-190: sharp left-right chicane
    55002, 25002, 55002, 85002, 55002,
    // 191-200: right-left esses over whoops
    75000, 75000, 36000, 34000, 76000, 74000, 36000, 34000, 75000, 75000,
    // 201-206: left hairpin round the block
    35001, 25001, 15001, 15001, 25001, 35001,
    // 207-212: straight over the flyover
    560030, 58003, 58003, 52003, 52003, 54003,
    // 213-217: sharp right-left chicane
    55002, 85002, 55002, 25002, 55002,
    // 218-228: tight left-right S-bend over rollers
    45003, 36003, 24003, 36003, 44003, 56003, 64003, 76003, 84003, 75003,
    65003,
    // 229-234: straight with a dip
    540, 5300, 5300, 5700, 5700, 5600,
    // 235-241: right bend that tightens
    65002, 75002, 75002, 85002, 85002, 95002, 95002,
    // 242-256: final straight to the finish line
    55000, 55000, 55000, 55000, 55000, 55000, 55000, 55000, 55000, 55000,
    55000, 55000, 55000, 55000, 45000,
    // 257: finish line
    35009,
    // 258-263: run-out
    4500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kCity3Codes.size() == 264);

// Slot 13, "city4", shown as track 2: harbour boulevards: rolling hills and easy sweepers, nitro
// everywhere.
constexpr auto kCity4Codes = std::to_array<int>({
    // 0-1: lead-in and start line
    5500, 55009,
    // 2-7: harbour straight off the grid; lays the nitro rows of codes 14-15
    5500, 5500, 5500, 5500, 5500, 5591,
    // 8-17: long right sweeper over rollers; lays the nitro rows of codes 16-19
    65910, 76910, 74000, 76000, 74000, 76000, 74000, 76000, 74000, 65000,
    // 18-23: straight with a crest jump; lays the nitro rows of codes 40-45
    56001, 57001, 57211, 53211, 53211, 54001,
    // 24-35: long left sweeper; lays the nitro rows of codes 66-71
    4500, 3500, 3500, 3500, 3500, 3500, 3500, 3500, 3500, 3581,
    3581, 4581,
    // 36-43: straight with whoops
    55001, 56001, 54001, 56001, 54001, 56001, 54001, 55001,
    // 44-53: right-left S-bend; lays the nitro rows of codes 90-95
    65000, 75410, 75410, 75410, 65000, 45000, 35000, 35000, 35000, 45000,
    // 54-59: straight with a dip; lays the nitro rows of codes 116-119
    5400, 5300, 5300, 5700, 5761, 5661,
    // 60-67: tight left bend over a hop; lays the nitro rows of codes 120-121
    45610, 35000, 25000, 26000, 24000, 25000, 350000, 45000,
    // 68-72: straight; lays the nitro rows of codes 144-145
    55001, 55001, 55001, 55001, 55511,
    // 73-84: long gentle right curve over rollers; lays the nitro rows of codes 146-149, 166-169
    6551, 6551, 6600, 6400, 6600, 6400, 6600, 6400, 660, 6400,
    6531, 6531,
    // 85-88: left-right chicane; lays the nitro rows of codes 170-171
    55311, 35001, 75001, 55001,
    // 89-97: straight with a crest pair; lays the nitro rows of codes 192-195
    57000, 57000, 53000, 53000, 55000, 57000, 57000, 53710, 53710,
    // 98-107: long left sweeper; lays the nitro rows of codes 196-197
    4571, 3500, 3500, 3500, 3500, 3500, 3500, 3500, 3500, 4500,
    // 108-112: right kink; lays the nitro rows of codes 216-221
    55110, 55110, 65110, 55000, 55000,
    // 113-121: long right sweeper over a dip; lays the nitro rows of codes 242-243
    65001, 74001, 73001, 73001, 77001, 77001, 76001, 75001, 65911,
    // 122-129: quayside straight; lays the nitro rows of codes 244-245
    5591, 5500, 5500, 5500, 5500, 5500, 5500, 5500,
    // 130-137: gentle left-right esses over whoops
    45001, 46001, 64001, 66001, 44001, 46001, 64001, 65001,
    // 138-144: tight right bend
    65000, 75000, 85000, 85000, 85000, 75000, 65000,
    // 145-150: straight with a crest jump
    5600, 5700, 5700, 5300, 5300, 5400,
    // 151-162: left-right S-bend over rollers
    45000, 35000, 36000, 34000, 36000, 44000, 66000, 740000, 76000, 74000,
    75000, 65000,
    // 163-168: straight with a hop
    55001, 55001, 56001, 54001, 55001, 55001,
    // 169-178: long left sweeper over a gentle climb
    4500, 3500, 3500, 3600, 3600, 3600, 3600, 3500, 3500, 450,
    // 179-188: long right sweeper over a gentle descent
    65001, 75001, 75001, 74001, 74001, 74001, 74001, 75001, 75001, 65001,
    // 189-192: right-left chicane
    55000, 75000, 35000, 55000,
    // 193-200: straight with a crest jump
    5500, 5600, 5700, 5700, 5300, 5300, 5400, 5500,
    // 201-211: long gentle left curve
    45000, 45000, 45000, 45000, 45000, 45000, 45000, 45000, 45000, 45000,
    45000,
    // 212-217: straight with a dip
    54001, 53001, 53001, 57001, 57001, 56001,
    // 218-225: long right sweeper over whoops
    6500, 7600, 7400, 7600, 7400, 7600, 7400, 6500,
    // 226-230: straight with a hop
    55001, 56001, 54001, 55001, 55001,
    // 231-242: left-right S-bend over a crest jump
    45000, 35000, 35000, 36000, 37000, 47000, 63000, 73000, 74000, 75000,
    75000, 65000,
    // 243-250: long right sweeper over rollers
    6600, 7400, 7600, 7400, 7600, 7400, 7600, 6400,
    // 251-256: straight to the finish line
    55000, 55000, 55000, 55000, 55000, 55000,
    // 257: finish line
    55009,
    // 258-263: run-out
    5500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kCity4Codes.size() == 264);

// Slot 14, "ada1", shown as track 8: island loop: twisty coast road with hairpins over the
// headlands.
constexpr auto kAda1Codes = std::to_array<int>({
    // 0-1: lead-in and start line
    5500, 55009,
    // 2-6: harbour straight off the grid
    5500, 5500, 5500, 5500, 5500,
    // 7-14: tight left bend; lays the nitro rows of codes 16-17
    45000, 35210, 25000, 25000, 25000, 25000, 35000, 45000,
    // 15-18: straight with a hop
    55001, 56001, 54001, 55001,
    // 19-24: right hairpin up the headland; lays the nitro rows of codes 42-43
    7500, 8500, 9581, 9500, 8500, 7500,
    // 25-30: straight with a crest jump
    56001, 57001, 57001, 53001, 53001, 54001,
    // 31-42: tight left-right S-bend; lays the nitro rows of codes 66-67
    45000, 35000, 25410, 35000, 45000, 55000, 65000, 75000, 85000, 85000,
    75000, 65000,
    // 43-48: straight with a dip; lays the nitro rows of codes 90-91
    5400, 5300, 5361, 5700, 5700, 5600,
    // 49-54: left hairpin
    35000, 25000, 15000, 15000, 25000, 350000,
    // 55-58: straight; lays the nitro rows of codes 114-115
    55001, 55001, 55511, 55001,
    // 59-68: right-left esses over rollers
    7500, 7600, 3400, 3600, 7400, 7600, 3400, 3600, 7400, 7500,
    // 69-75: left bend that tightens; lays the nitro rows of codes 140-141
    45001, 35311, 35001, 25001, 25001, 15001, 15001,
    // 76-81: straight with a big crest jump
    56000, 58000, 58000, 52000, 52000, 54000,
    // 82-91: long tight right sweeper along the cliffs; lays the nitro rows of codes 164-165
    6571, 7500, 8500, 8500, 8500, 8500, 8500, 850, 7500, 6500,
    // 92-96: sharp left-right chicane; lays the nitro rows of codes 190-191
    55000, 25000, 55000, 85110, 55000,
    // 97-102: straight with a crest jump
    56001, 57001, 57001, 53001, 53001, 54001,
    // 103-114: long left sweeper over a dip; lays the nitro rows of codes 212-213
    4500, 3500, 3500, 3491, 3300, 3300, 3700, 3700, 3600, 3500,
    3500, 4500,
    // 115-120: right hairpin
    75001, 85001, 95001, 95001, 85001, 75001,
    // 121-125: straight with a hop
    55000, 56000, 54000, 55000, 55000,
    // 126-137: tight right-left S-bend over a crest jump
    6500, 7500, 8500, 7600, 6700, 570, 4300, 3300, 2400, 2500,
    3500, 4500,
    // 138-142: straight
    55000, 55000, 55000, 55000, 55000,
    // 143-148: left hairpin down to the beach
    35001, 25001, 15001, 15001, 25001, 350010,
    // 149-154: straight with a deep dip
    5400, 5200, 5200, 5800, 5800, 5600,
    // 155-164: left-right esses
    35001, 35001, 75001, 75001, 35001, 35001, 75001, 75001, 35001, 35001,
    // 165-172: tight right bend over a crest jump
    65000, 76000, 87000, 87000, 83000, 83000, 74000, 65000,
    // 173-177: straight with a hop
    5500, 5600, 5400, 550, 5500,
    // 178-183: right hairpin up the headland
    75000, 85000, 95000, 95000, 85000, 75000,
    // 184-193: left-right esses over rollers
    35001, 36001, 74001, 76001, 34001, 36001, 74001, 76001, 34001, 35001,
    // 194-199: straight with a big crest jump
    5600, 5800, 5800, 5200, 5200, 5400,
    // 200-211: tight right-left S-bend over a dip
    65001, 75001, 85001, 74001, 63001, 53001, 47001, 37001, 26001, 25001,
    35001, 45001,
    // 212-218: left bend that tightens
    45000, 35000, 35000, 25000, 25000, 15000, 15000,
    // 219-222: straight
    55000, 55000, 55000, 55000,
    // 223-226: straight into a gentle left for the line
    5500, 4500, 4500, 4500,
    // 227: finish line
    45009,
    // 228-233: run-out
    5500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kAda1Codes.size() == 234);

// Slot 15, "ada2", shown as track 9: fast island: quick sweepers, long straights and big crest
// jumps.
constexpr auto kAda2Codes = std::to_array<int>({
    // 0-1: lead-in and start line
    5500, 55009,
    // 2-7: straight off the grid
    5500, 5500, 5500, 5500, 5500, 5500,
    // 8-19: long right sweeper; lays the nitro rows of codes 16-17
    65810, 75000, 75000, 75000, 75000, 75000, 75000, 75000, 75000, 75000,
    75000, 65000,
    // 20-27: fast straight over a big crest jump; lays the nitro rows of codes 40-41
    5541, 5600, 5800, 5800, 5200, 5200, 5400, 5500,
    // 28-37: long tight left sweeper; lays the nitro rows of codes 64-65
    45000, 35000, 25000, 25000, 25610, 25000, 25000, 25000, 35000, 45000,
    // 38-43: straight with a hop
    550000, 55000, 56000, 54000, 55000, 55000,
    // 44-57: long right-left S-bend over a crest jump; lays the nitro rows of codes 88-89, 114-115
    6551, 7500, 7500, 7500, 7600, 7700, 6700, 4300, 3300, 3400,
    3500, 3500, 3500, 4531,
    // 58-65: fast straight over a huge crest jump
    5500, 5700, 5900, 5900, 5100, 510, 5300, 5500,
    // 66-77: long left sweeper; lays the nitro rows of codes 138-139
    45000, 35000, 35000, 35710, 35000, 35000, 35000, 35000, 35000, 35000,
    35000, 45000,
    // 78-82: sharp right-left chicane; lays the nitro rows of codes 162-163
    5500, 8500, 5500, 2511, 5500,
    // 83-88: straight with a dip
    54000, 53000, 53000, 57000, 57000, 56000,
    // 89-98: long tight right sweeper over a crest jump; lays the nitro rows of codes 186-187
    65000, 75000, 86000, 87000, 87910, 83000, 83000, 84000, 75000, 65000,
    // 99-106: fast straight along the beach; lays the nitro rows of codes 212-213
    5500, 5500, 5500, 5500, 5500, 5500, 5500, 5521,
    // 107-113: left bend that tightens
    4500, 3500, 3500, 2500, 2500, 1500, 1500,
    // 114-119: straight with a big crest jump
    560000, 58000, 58000, 52000, 52000, 54000,
    // 120-131: left-right S-bend
    4500, 3500, 3500, 3500, 3500, 4500, 6500, 7500, 7500, 7500,
    7500, 6500,
    // 132-137: right hairpin
    75000, 85000, 95000, 95000, 85000, 75000,
    // 138-145: fast straight over a huge crest jump
    55000, 57000, 59000, 59000, 51000, 51000, 53000, 55000,
    // 146-155: long left sweeper over a deep dip
    4500, 3500, 3400, 3200, 3200, 3800, 3800, 3600, 3500, 450,
    // 156-161: straight
    5500, 5500, 5500, 5500, 5500, 5500,
    // 162-171: long tight right sweeper over a crest jump
    65000, 75000, 86000, 87000, 87000, 83000, 83000, 84000, 75000, 65000,
    // 172-179: fast straight over a huge crest jump
    5500, 5700, 5900, 5900, 5100, 5100, 5300, 5500,
    // 180-191: long left sweeper over rollers
    45000, 35000, 36000, 34000, 360000, 34000, 36000, 34000, 36000, 34000,
    35000, 45000,
    // 192-196: sharp right-left chicane
    55000, 85000, 55000, 25000, 55000,
    // 197-202: straight with a big crest jump
    5600, 5800, 5800, 5200, 5200, 5400,
    // 203-212: long tight right sweeper over a dip
    6500, 7500, 8400, 8300, 8300, 8700, 8700, 8600, 7500, 6500,
    // 213-222: final straight to the finish line
    55000, 55000, 55000, 55000, 55000, 55000, 55000, 55000, 55000, 55000,
    // 223: finish line
    55009,
    // 224-229: run-out
    5500, 5500, 5500, 5500, 5500, 5500,
});
static_assert(kAda2Codes.size() == 230);

constexpr double kTimeLimitSeconds = 320;

constexpr std::array<TrackData, kTrackCount> kTracks = {{
    {"desert1", kTimeLimitSeconds, kDesert1Codes},
    {"desert2", kTimeLimitSeconds, kDesert2Codes},
    {"desert3", kTimeLimitSeconds, kDesert3Codes},
    {"ufos1", kTimeLimitSeconds, kUfos1Codes},
    {"ufos2", kTimeLimitSeconds, kUfos2Codes},
    {"kubbe1", kTimeLimitSeconds, kKubbe1Codes},
    {"kubbe2", kTimeLimitSeconds, kKubbe2Codes},
    {"missile", kTimeLimitSeconds, kMissileCodes},
    {"kemer", kTimeLimitSeconds, kKemerCodes},
    {"city1", kTimeLimitSeconds, kCity1Codes},
    {"city2", kTimeLimitSeconds, kCity2Codes},
    {"city3", kTimeLimitSeconds, kCity3Codes},
    {"city4", kTimeLimitSeconds, kCity4Codes},
    {"ada1", kTimeLimitSeconds, kAda1Codes},
    {"ada2", kTimeLimitSeconds, kAda2Codes},
}};

constexpr std::array<std::string_view, kTrackCount> kThemeNames = {
    "desert1", "desert2", "desert3", "ufos1", "ufos2", "kubbe1", "kubbe2", "missile",
    "kemer", "city1", "city2", "city3", "city4", "ada1", "ada2",
};

}  // namespace

const TrackData& trackData(int slot) {
    if (slot < 1 || slot > kTrackCount) {
        throw std::out_of_range("no track in slot " + std::to_string(slot) + " (slots are 1 to 15)");
    }
    return kTracks[static_cast<std::size_t>(slot - 1)];
}

std::span<const std::string_view> themeNames() {
    return kThemeNames;
}

}  // namespace game
