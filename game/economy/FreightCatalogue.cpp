/*
 * Holds the fixed freight data: who sends a load, where it goes, what carries it, what it pays and
 * which pay buttons get hidden. A job is just a number, and that number links the tables: it picks
 * the row in jobs(), cargo() and both hiding tables, while the job's row leads on to companies()
 * and destinations() by index. The variant chooses between the lists with and without trailers.
 * The tables are function statics, built on first use and constant afterwards, so returned
 * references stay valid until the program ends.
 */
#include "game/economy/FreightCatalogue.h"

namespace game::freight {

namespace {

using Names = std::vector<std::string>;

// Destination indices, in the order of destinations().
enum Dest {
    MercadoTia,
    AlphaTrans,
    Restaurante,
    // Row 3 of destinations() carries the NuvarMax names, so a job bound for Porto, such as
    // TvsPorto, leads to GPSNuvarMax and CanvasTerminaNuvarMax.
    Porto,
    Hospital,
    FzdVarno,
    Obra,
    FzdCorvelo,
    Borracharia,
    CargTrans,
    BrLogis,
    PostoNuvar,
    // This is value 12. destinations() has two more rows, 13 and 14, which need no enumerator
    // because no job goes there. A new enumerator must land on the number of its row.
    DeltaTrans,
};

}  // namespace

// A company's position is the number that starts its rows in jobs(): 0 is FazendaCorvelo, 8 is
// DeltaTrans. Moving or inserting a row would hand the jobs of the companies behind it to their
// neighbours. Refinaria and DeltaTrans stand last, as do their jobs, so the variants without
// trailers can use the front part of both tables.
const std::array<Company, kCompanies>& companies() {
    static const std::array<Company, kCompanies> table{{
        {"FazendaCorvelo", "FazCorvelo", "ActFazCorvelo", "AbreFazendaCorvelo", "ViagemFzdCorvelo",
         "DestFzdCorvelo", "SpawnFazendaCorvelo", 87.0f},
        {"CargoTransportes", "EmpCargTrans", "ActCargoTrans", "AbreCargoTransportes", "ViagemCargTrans",
         "DestCargTrans", "SpawnCargoTrans", 118.0f},
        {"BrLogistica", "EmpBrLogis", "ActBRLogistica", "AbreBRLogistica", "ViagemBrLogis", "DestBrLogis",
         "SpawnBRLogistica", -396.0f},
        {"AlphaTransportes", "EmpAlphaTrans", "ActAlphaTrans", "AbreAlphaTransportes", "ViagemAlphaTrans",
         "DestAlphaTrans", "SpawnAlphaTransportes", 87.0f},
        {"NuvarMax", "EmpNuvarMax", "ActNuvarMax", "AbreNuvarMax", "ViagemNuvarMax", "DestNuvarMax",
         "SpawnNuvarMax", 87.0f},
        {"FazendaVarno", "FazVarno", "ActFazVarno", "AbreFazendaVarno", "ViagemFzdVarno", "DestFzdVarno",
         "SpawnFazendaRaiodeSol", 43.0f},
        {"MadeiraSãoJoão", "EmpMadeSãoJoão", "ActMadSJ", "AbreMadeireira", "ViagemMadeSãoJoão",
         "DestMadeSãoJoão", "SpawnMadeireira", -61.0f},
        {"Refinaria", "EmpRefinaria", "ActRefinaria", "AbreRefinaria", "ViagemRefinaria", "DestRefinaria",
         "SpawnRefinaria", -37.5f},
        {"DeltaTrans", "EmpDeltTrans", "ActDeltTrans", "AbreDeltaTransportes", "ViagemDeltaTrans",
         "DestDeltaTrans", "SpawnDeltaTransportes", -181.0f},
    }};
    return table;
}

// The row order must match Dest, whose values jobs() stores. Job 4, for example, stores Hospital,
// which is 4, and so reaches the row of GPSHospital. Nothing checks this pairing: swapping two
// rows would still build, but would send their jobs to each other's place.
const std::array<Destination, kDestinations>& destinations() {
    static const std::array<Destination, kDestinations> table{{
        {"GPSMercadoTia", "FimMercadoTia", "TriMercadoTia", "CanvasTerminaMercadoTia"},
        {"GPSAlphaTrans", "FimAlphaTrans", "TriEmpAlphaTrans", "CanvasTerminaAlphaTrans"},
        {"GPSRestaurante", "FimRestaurante", "TriRestaurante", "CanvasTerminaRestaurante"},
        {"GPSNuvarMax", "FimNuvarMax", "TriEmpNuvarMax", "CanvasTerminaNuvarMax"},
        {"GPSHospital", "FimHospital", "TriHospital", "CanvasTerminaHospital"},
        {"GPSFzdVarno", "FimtFzdVarno", "TriFazVarno", "CanvasTerminaFzdVarno"},
        {"GPSObra", "FimObras", "TriObras", "CanvasTerminaObras"},
        {"GPSFzdCorvelo", "FimFzdCorvelo", "TriFazCorvelo", "CanvasTerminaFzdCorvelo"},
        {"GPSBorracharia", "FimBorracharia", "TriBorracharia", "CanvasTerminaBorracharia"},
        {"GPSCargTrans", "FimCargTrans", "TriEmpCargTrans", "CanvasTerminaCargTrans"},
        {"GPSBrLogis", "FimBrLogis", "TriEmpBrLogis", "CanvasTerminaBrLogis"},
        {"GPSPostoNuvar", "FimPostoNuvar", "TriPostoNuvar", "CanvasTerminaPostoNuvar"},
        {"GPSDeltaTransportes", "FimDeltaTrans", "TriDeltaTrans", "CanvasTerminaDeltaTransportes"},
        {"GPSMadeSãoJoão", "FimMadeSãoJoão", "TriEmpMadeSãoJoão", "CanvasTerminaMadeSãoJoão"},
        {"GPSRefinaria", "FimRefinaria", "TriRefinaria", "CanvasTerminaRefinaria"},
    }};
    return table;
}

// The row number is the job number used by the other functions: VerduraMercadoTia is 0, Tabuas 19,
// Gasolina 20. Each row ends in two amounts. For jobs 0 to 19 they equal what Dinheiro and
// DinheiroKombi add, for instance 3200 and 2500; those classes hold their own literals, so an
// amount changed here must be changed there too. Jobs 20 to 25, from companies 7 and 8, have 0 as
// the second amount.
const std::array<Job, kJobs>& jobs() {
    // The Paga name of a row is repeated as plain text in the hiding tables below, so renaming one
    // means renaming it in each of them. The RS name repeats the first amount and has to follow
    // it.
    static const std::array<Job, kJobs> table{{
        {0, "VerduraMercadoTia", "AceitouVerdurasFazendaCorveloMercadoTia",
         "TerminouVerdurasFazendaCorveloMercadoTia", MercadoTia, "PagaMercadoTia3200", "RS3200", 3200, 2500},
        {0, "LeiteAlphaTransportes", "AceitouLeiteFazendaCorveloAlphaTransportes",
         "TerminouLeiteFazendaCorveloAlphaTrans", AlphaTrans, "PagaAlphaTransportes3600", "RS3600", 3600,
         3000},
        {0, "FrutasRestaurante", "AceitouFrutasFazendaCorveloRestaurante",
         "TerminouFrutasFazendaCorveloRestaurante", Restaurante, "PagaRestaurante1400", "RS1400", 1400, 1000},
        {1, "TvsPorto", "AceitouTVCargoPorto", "TerminouTVCargoTransPorto", Porto, "PagaNuvarMax4200",
         "RS4200", 4200, 3300},
        {1, "VacinaHospital", "AceitouVacinaCargoHospital", "TerminouVacinaCargoTransHospital", Hospital,
         "PagaHospital2800", "RS2800", 2800, 2100},
        {1, "BebidasRestaurante", "AceitouBebidasRestaurante", "TerminouBebidasCargoTransRestaurante",
         Restaurante, "PagaRestaurante1000", "RS1000", 1000, 600},
        {2, "Eletronicos", "AceitouEletronicosAlphaTrans", "TerminouEletronicosAlphaTrans", AlphaTrans,
         "PagaEletronicos3600", "RS3600", 3600, 3000},
        {2, "Ferramentas", "AceitouFerramentasRaioSol", "TerminouFerramentasRaioSol", FzdVarno,
         "PagaFzdVarno2800", "RS2800", 2800, 2100},
        {2, "MateriaisConstrucao", "AceitouMateriaisObra", "TerminouMateriaisObra", Obra, "PagaObras3200",
         "RS3200", 3200, 2500},
        {3, "ProdutosQuimicos", "AceitouProdutosQuimicosPorto", "TerminouProdutosQuimPorto", Porto,
         "PagaQuimicos2800", "RS2800", 2800, 2100},
        {3, "PecaTrator", "AceitouPeçasTrator", "TerminouPecasTrator", FzdCorvelo, "PagaFzdCorvelo3600",
         "RS3600", 3600, 3000},
        {3, "Pneus", "AceitouPneusBorracharia", "TerminouPneusBorracharia", Borracharia,
         "PagaBorracharia4200", "RS4200", 4200, 3300},
        {4, "Agrotoxicos", "AceitouAgrotoxicos", "TerminouAgrotoxicoFazenda", FzdCorvelo,
         "PagaFzdCorveloPorto4600", "RS4600", 4600, 3500},
        {4, "EletronicosPorto", "AceitouEletronicosPorto", "TerminouEletronicosPorto", CargTrans,
         "PagaEletronicosCargoTrans2800", "RS2800", 2800, 2100},
        {5, "Graos", "AceitouGraosPortoQuarn", "TerminouGraosPortoQuarn", Porto, "PagaGraos4200", "RS4200",
         4200, 3300},
        {5, "Carne", "AceitouCarnesAlphaTrans", "TerminouCarnesAlphaTrans", AlphaTrans, "PagaCarne2800",
         "RS2800", 2800, 2100},
        {5, "Leite", "AceitouLeiteMercadoTia", "TerminouLeiteMercadoTia", MercadoTia, "PagaLeite3200",
         "RS3200", 3200, 2500},
        {6, "Tooras", "AceitouTorasBRLogistica", "TerminouTorasBrLogistica", BrLogis, "PagaMadeireira2800",
         "RS2800", 2800, 2100},
        {6, "Serragem", "AceitouSerragemRdeSol", "TerminouSerragemRdeSol", FzdVarno, "PagaMadeireira3200",
         "RS3200", 3200, 2500},
        {6, "Tabuas", "AceitouTabuasObra", "TerminouTabuasObra", Obra, "PagaMadeireira3600", "RS3600", 3600,
         3000},
        {7, "Gasolina", "AceitouGasolinaPostoNuvar", "TerminouGasolinaPostoNuvar", PostoNuvar,
         "PagaGasolina4200", "RS4200", 4200, 0},
        {7, "Querosene", "AceitouQuerosenePortoNuvar", "TerminouQuerosenePortoNuvar", Porto,
         "PagaQuerosene2800", "RS2800", 2800, 0},
        {7, "Asfalto", "AceitouAsfaltoDeltaTrans", "TerminouAsfaltoDeltaTrans", DeltaTrans, "PagaAsfalto3200",
         "RS3200", 3200, 0},
        {8, "Concreto", "AceitouConcretoConstrução", "TerminouConcretoConstrução", Obra, "PagaConcreto3200",
         "RS3200", 3200, 0},
        {8, "ProdQuim", "AceitouProdutosQuimicosAlpha", "TerminouProdutosQuimicosAlpha", Porto,
         "PagaProdutosQuimicos4200", "RS4200", 4200, 0},
        {8, "Eletronics", "AceitouEletronicosBrLogistica", "TerminouEletronicosBRLogistica", BrLogis,
         "Paga4600BrLogs", "RS4600", 4600, 0},
    }};
    return table;
}

// The variant's numeric value is the row number, with no range check, so the rows must keep the
// order of the enumerators. The 7 and 20 agree with companies 0 to 6 and jobs 0 to 19, the 9 and
// 26 with the full tables. The flag selects the longer lists in hiddenAtAcceptance() and
// gpsMenuEntries().
const VariantInfo& info(Variant v) {
    static const VariantInfo table[] = {
        {"Fretes", 7, 20, false},
        {"Fretes1313", 7, 20, false},
        {"FretesCarreta", 9, 26, true},
        {"Backup", 9, 26, true},
    };
    return table[static_cast<int>(v)];
}

// The variant picks the table and the job picks the row. A job past the end of the array makes
// at() throw std::out_of_range, and so does a negative one, which turns into a huge size_t. The
// two tables with twenty rows are still kJobs long, so jobs 20 to 25 yield an empty list there
// instead of an exception.
const std::vector<std::string>& cargo(Variant v, int job) {
    static const std::array<Names, kJobs> fretes{{
        {"CargaCarroceria", "Verduras"},
        {"CargaBau", "Refrigeração"},
        {"CargaCarroceria", "Verduras"},
        {"CargaBau"},
        {"CargaBau", "Refrigeração"},
        {"CargaCarroceria", "Verduras"},
        {"CargaBau"},
        {"CargaBau"},
        {"CargaBau"},
        {"CargaBau"},
        {"CargaBau"},
        {"CargaCarroceria", "CargaPneus"},
        {"CargaBau"},
        {"CargaBau"},
        {"CargaGranel"},
        {"CargaBau", "Refrigeração"},
        {"CargaBau", "Refrigeração"},
        {"CargaCarroceria", "Toras"},
        {"CargaGranel"},
        {"CargaBau"},
    }};
    // Same jobs as `fretes`, with other objects where the vehicle differs: jobs 0, 2 and 5 use
    // FrutasVerduras for Verduras, and jobs 8, 11, 15 and 17 have a different load. Job 15, for
    // instance, shows CargaBoiadeiro instead of CargaBau with Refrigeração.
    static const std::array<Names, kJobs> fretes1313{{
        {"CargaCarroceria", "FrutasVerduras"},
        {"CargaBau", "Refrigeração"},
        {"CargaCarroceria", "FrutasVerduras"},
        {"CargaBau"},
        {"CargaBau", "Refrigeração"},
        {"CargaCarroceria", "FrutasVerduras"},
        {"CargaBau"},
        {"CargaBau"},
        {"CargaCarroceria", "Obras"},
        {"CargaBau"},
        {"CargaBau"},
        {"CargaBau"},
        {"CargaBau"},
        {"CargaBau"},
        {"CargaGranel"},
        {"CargaBoiadeiro"},
        {"CargaBau", "Refrigeração"},
        {"CargaBau"},
        {"CargaGranel"},
        {"CargaBau"},
    }};
    // Each row starts with a Carreta name, followed by the objects that go with it: job 11 gives
    // CarretaBau, Carroceria and Pneuss.
    static const std::array<Names, kJobs> carreta{{
        {"CarretaGranel", "Carroceria", "Caixas"},
        {"CarretaBau", "Bau", "Refrigeração"},
        {"CarretaGranel", "Carroceria", "Caixas"},
        {"CarretaBau", "Bau"},
        {"CarretaBau", "Bau", "Refrigeração"},
        {"CarretaBau", "Bau", "Refrigeração"},
        {"CarretaBau", "Bau"},
        {"CarretaBau", "Bau"},
        {"CarretaCaçamba", "Granel"},
        {"CarretaBau", "Bau"},
        {"CarretaBau", "Bau"},
        {"CarretaBau", "Carroceria", "Pneuss"},
        {"CarretaBau", "Bau"},
        {"CarretaBau", "Bau"},
        {"CarretaGranel", "Granel"},
        {"CarretaBau", "Refrigeração", "Bau", "Boiadeiro", "Refrigerador"},
        {"CarretaBau", "Refrigeração", "Bau", "Refrigerador"},
        {"CarretaMadeira", "Carroceria", "Toras"},
        {"CarretaGranel", "Granel"},
        {"CarretaBau", "Bau"},
        {"CarretaGasolina", "CargGasolina"},
        {"CarretaGasolina", "CargGasolina"},
        {"CarretaGranel", "Granel"},
        {"CarretaCebolao", "Granel"},
        {"CarretaBau", "Bau"},
        {"CarretaBau", "Bau"},
    }};
    // Each row is the `carreta` row cut down to its Carreta name, plus Refrigeração where that row
    // has it. Job 11 is left with CarretaBau alone.
    static const std::array<Names, kJobs> backup{{
        {"CarretaGranel"},
        {"CarretaBau", "Refrigeração"},
        {"CarretaGranel"},
        {"CarretaBau"},
        {"CarretaBau", "Refrigeração"},
        {"CarretaBau", "Refrigeração"},
        {"CarretaBau"},
        {"CarretaBau"},
        {"CarretaCaçamba"},
        {"CarretaBau"},
        {"CarretaBau"},
        {"CarretaBau"},
        {"CarretaBau"},
        {"CarretaBau"},
        {"CarretaGranel"},
        {"CarretaBau", "Refrigeração"},
        {"CarretaBau", "Refrigeração"},
        {"CarretaMadeira"},
        {"CarretaGranel"},
        {"CarretaBau"},
        {"CarretaGasolina"},
        {"CarretaGasolina"},
        {"CarretaGranel"},
        {"CarretaCebolao"},
        {"CarretaBau"},
        {"CarretaBau"},
    }};
    switch (v) {
        case Variant::Fretes:
            return fretes.at(static_cast<size_t>(job));
        case Variant::Fretes1313:
            return fretes1313.at(static_cast<size_t>(job));
        case Variant::FretesCarreta:
            return carreta.at(static_cast<size_t>(job));
        // Leaves the switch for the final return, which also serves a value that matches no case.
        case Variant::Backup:
            break;
    }
    return backup.at(static_cast<size_t>(job));
}

// Lists the pay buttons of other jobs, never the job's own, mainly those that share its
// destination. Jobs 0 and 16 both go to MercadoTia, so row 0 names PagaLeite3200 and row 16 names
// PagaMercadoTia3200. The lists are written by hand, not computed from destinations, so a new job
// needs its own row and may need an entry in the rows of others.
const std::vector<std::string>& hiddenAtAcceptance(Variant v, int job) {
    static const std::array<Names, kJobs> small{{
        {"PagaLeite3200"},
        {"PagaEletronicos3600"},
        {"PagaRestaurante1000"},
        {"PagaQuimicos2800", "PagaGraos4200"},
        {},
        {"PagaRestaurante1400"},
        {"PagaAlphaTransportes3600"},
        {"PagaMadeireira3200"},
        {"PagaMadeireira3600"},
        {"PagaNuvarMax4200"},
        {},
        {},
        {"PagaFzdCorvelo3600"},
        {},
        {"PagaQuimicos2800", "PagaNuvarMax4200"},
        {"PagaEletronicos3600", "PagaAlphaTransportes3600"},
        {"PagaMercadoTia3200"},
        {},
        {"PagaFzdVarno2800"},
        {"PagaObras3200"},
    }};
    // Covers the trailer variants, where jobs 20 to 25 exist as well: row 3 gains
    // PagaQuerosene2800, the button of job 21. Rows 1, 6 and 9 also name further buttons of the
    // first twenty jobs, so the small table can't be had by just dropping the new buttons.
    static const std::array<Names, kJobs> large{{
        {"PagaLeite3200"},
        {"PagaEletronicos3600", "PagaCarne2800", "PagaProdutosQuimicos4200"},
        {"PagaRestaurante1000"},
        {"PagaQuimicos2800", "PagaGraos4200", "PagaQuerosene2800"},
        {},
        {"PagaRestaurante1400"},
        {"PagaAlphaTransportes3600", "PagaCarne2800", "PagaProdutosQuimicos4200"},
        {"PagaMadeireira3200"},
        {"PagaMadeireira3600", "PagaConcreto3200"},
        {"PagaGraos4200", "PagaNuvarMax4200", "PagaQuerosene2800"},
        {},
        {},
        {"PagaFzdCorvelo3600"},
        {},
        {"PagaQuimicos2800", "PagaNuvarMax4200", "PagaQuerosene2800"},
        {"PagaEletronicos3600", "PagaAlphaTransportes3600", "PagaProdutosQuimicos4200"},
        {"PagaMercadoTia3200"},
        {"Paga4600BrLogs"},
        {"PagaFzdVarno2800"},
        {"PagaObras3200", "PagaConcreto3200"},
        {},
        {"PagaNuvarMax4200", "PagaQuimicos2800", "PagaGraos4200"},
        {},
        {"PagaObras3200", "PagaMadeireira3600"},
        {"PagaNuvarMax4200", "PagaQuimicos2800", "PagaGraos4200", "PagaQuerosene2800"},
        {"PagaMadeireira2800"},
    }};
    return info(v).trailers ? large.at(static_cast<size_t>(job)) : small.at(static_cast<size_t>(job));
}

// Except for the empty row 4, each row begins with the job's own pay button; others may follow.
// Job 7 lists PagaFzdVarno2800, its own, then PagaMadeireira3200 of job 18, which has the same
// destination. Rows 0 to 19 name no button of jobs 20 to 25, so one table can serve the variants
// with and without trailers.
const std::vector<std::string>& hiddenAtDelivery(int job) {
    static const std::array<Names, kJobs> table{{
        {"PagaMercadoTia3200"},
        {"PagaAlphaTransportes3600"},
        {"PagaRestaurante1400"},
        {"PagaNuvarMax4200", "PagaQuimicos2800", "PagaGraos4200"},
        {},
        {"PagaRestaurante1000"},
        {"PagaEletronicos3600"},
        {"PagaFzdVarno2800", "PagaMadeireira3200"},
        {"PagaObras3200", "PagaMadeireira3600"},
        {"PagaQuimicos2800"},
        {"PagaFzdCorvelo3600"},
        {"PagaBorracharia4200"},
        {"PagaFzdCorveloPorto4600", "PagaFzdCorvelo3600"},
        {"PagaEletronicosCargoTrans2800"},
        {"PagaGraos4200", "PagaQuimicos2800", "PagaNuvarMax4200"},
        {"PagaCarne2800", "PagaEletronicos3600", "PagaAlphaTransportes3600"},
        {"PagaLeite3200", "PagaMercadoTia3200"},
        {"PagaMadeireira2800"},
        {"PagaMadeireira3200", "PagaFzdVarno2800"},
        {"PagaMadeireira3600", "PagaObras3200"},
        {"PagaGasolina4200"},
        {"PagaQuerosene2800", "PagaNuvarMax4200", "PagaQuimicos2800", "PagaGraos4200"},
        {"PagaAsfalto3200"},
        {"PagaConcreto3200"},
        {"PagaProdutosQuimicos4200"},
        {"Paga4600BrLogs"},
    }};
    return table.at(static_cast<size_t>(job));
}

// Job 4, VacinaHospital, is the exception, in line with its empty rows in the hiding tables. The
// number is not range-checked, so an invalid job also gives true. Reordering jobs() means changing
// the 4.
bool touchesPayButton(int job) {
    return job != 4;
}

const std::vector<std::string>& gpsMenuEntries(Variant v) {
    static const Names small{"GPSMenuAlphaTransportes", "GPSMenuBrLogistica",    "GPSMenuCargoTransportes",
                             "GPSMenuNuvarMax",         "GPSMenuFazendaCorvelo", "GPSMenuFazendVarno",
                             "GPSMenuMadeireira",       "GPSMenuPostTorv",       "GPSMenuPostoBR",
                             "GPSMenuPostoNEB",         "GPSMenuPostoNuvar",     "GPSMenuOficina"};
    // Starts from a copy of the twelve common entries and adds the two companies that only trailer
    // variants have, giving fourteen. The lambda runs once, on the first call, and `small` must be
    // declared before it. An entry added to `small` reaches both lists.
    static const Names large = [] {
        Names n = small;
        n.push_back("GPSMenuDeltaTransportes");
        n.push_back("GPSMenuRefinaria");
        return n;
    }();
    return info(v).trailers ? large : small;
}

// The full set of cargo objects for a variant. It contains every name that cargo() can return for
// the same variant, so a name added there belongs here too. It may hold more: CargaRandom and
// CarretaBoiadeiro appear in no cargo() row.
const std::vector<std::string>& cargoObjects(Variant v) {
    static const Names fretes{"CargaBau", "CargaCarroceria", "CargaGranel", "Refrigeração",
                              "Verduras", "CargaPneus",      "Toras"};
    static const Names fretes1313{"CargaCarroceria", "FrutasVerduras", "Obras",        "CargaGranel",
                                  "CargaBoiadeiro",  "CargaBau",       "Refrigeração", "CargaRandom"};
    static const Names carreta{"CarretaBau",     "Refrigeração",    "CarretaGranel",
                               "CarretaMadeira", "CarretaCaçamba",  "CarretaBoiadeiro",
                               "CarretaCebolao", "CarretaGasolina", "Bau",
                               "Carroceria",     "Granel",          "Toras",
                               "Caixas",         "Pneuss",          "Refrigerador",
                               "CargGasolina",   "Boiadeiro",       "CargaRandom"};
    static const Names backup{"CarretaBau",     "Refrigeração",     "CarretaGranel",  "CarretaMadeira",
                              "CarretaCaçamba", "CarretaBoiadeiro", "CarretaCebolao", "CarretaGasolina"};
    switch (v) {
        case Variant::Fretes:
            return fretes;
        case Variant::Fretes1313:
            return fretes1313;
        case Variant::FretesCarreta:
            return carreta;
        case Variant::Backup:
            break;
    }
    return backup;
}

}  // namespace game::freight
