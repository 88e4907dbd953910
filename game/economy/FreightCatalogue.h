// The freight catalogue as tables: the nine companies with their boards and loading points, the
// destinations with their routes and finish panels, the twenty-six jobs with their buttons, pay
// buttons and amount notices, and what each of the four variants shows and hides. The freight
// component (FreightJobs) reads only these tables; the variants are four configurations of it.
// Every name here is the name of a scene object the component looks up.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace game::freight {

enum class Variant { Fretes, Fretes1313, FretesCarreta, Backup };

struct Company {
    const char* prompt;        // shown by the zone while the player is inside; carries the open button
    const char* zone;          // the zone panel (OffCanvas)
    const char* openButton;    // runs the board operation
    const char* board;         // the board operation's name
    const char* jobList;       // the panel with the job buttons
    const char* marker;        // the company's map marker
    const char* loadingPoint;  // where an accepted job puts the truck
    float yaw;                 // the truck's heading there, degrees
};

struct Destination {
    const char* route;        // the object with the route starter (ExemploGPS)
    const char* endMarker;    // shown during the trip
    const char* finishZone;   // the zone panel that shows the finish panel
    const char* finishPanel;  // holds the pay buttons of the jobs that end here
};

struct Job {
    int company;  // index into companies()
    const char* button;
    const char* aceitou;
    const char* terminou;
    int destination;  // index into destinations()
    const char* payButton;
    const char* notice;  // the amount notice shown on delivery
    int truckPayout;     // what the truck payout holder adds for the pay button
    int vanPayout;       // what the van payout holder adds (0: not offered in the van)
};

inline constexpr int kCompanies = 9;
inline constexpr int kJobs = 26;
inline constexpr int kDestinations = 15;  // the thirteen a job ends at, the sawmill and the refinery

const std::array<Company, kCompanies>& companies();
const std::array<Destination, kDestinations>& destinations();
const std::array<Job, kJobs>& jobs();

// What differs between the variants.
struct VariantInfo {
    const char* name;
    int companies;  // the first N companies
    int jobs;       // the first N jobs
    bool trailers;  // a semi-trailer is the first cargo object; load settings and workshop zones apply
};
const VariantInfo& info(Variant v);

// The cargo objects a job shows at acceptance and hides at delivery, trailer first in the trailer variants.
const std::vector<std::string>& cargo(Variant v, int job);
// The pay buttons hidden at acceptance besides showing the job's own.
const std::vector<std::string>& hiddenAtAcceptance(Variant v, int job);
// The pay buttons hidden at delivery.
const std::vector<std::string>& hiddenAtDelivery(int job);
// Jobs that leave their pay button as the scene set it (the vaccine job).
bool touchesPayButton(int job);
// The GPS menu entries hidden during a trip, and the two captions.
const std::vector<std::string>& gpsMenuEntries(Variant v);
inline constexpr std::array<const char*, 2> kCaptions{"TextoEmpresas", "TextoPostos"};
// The seven amount notices.
inline constexpr std::array<const char*, 7> kAmountNotices{"RS1000", "RS1400", "RS2800", "RS3200",
                                                           "RS3600", "RS4200", "RS4600"};
// The cargo objects of a variant (every name a job may show, and the ones no job uses).
const std::vector<std::string>& cargoObjects(Variant v);

}  // namespace game::freight
