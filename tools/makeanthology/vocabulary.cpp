#include "vocabulary.h"

#include <map>
#include <stdexcept>

namespace {

// clang-format off
const char32_t *const kWords[] = {
    // short words that close a line
    U"a", U"s", U"ó", U"ő", U"az", U"és", U"ha", U"de", U"ki", U"mi", U"ez", U"jó", U"ég",
    U"út", U"őz", U"hó", U"kő", U"fű", U"ág", U"év", U"íz", U"űr", U"ül", U"nő", U"tó", U"ma",
    U"le", U"fa", U"ír", U"új", U"ős", U"ők", U"úr", U"íj", U"ív", U"tű", U"mű", U"öt", U"só",
    U"te", U"éj", U"bú", U"öl", U"üt", U"ne", U"be", U"nem", U"még", U"már", U"sok", U"kis",
    U"nap", U"tél", U"hol", U"mit", U"fák", U"szó", U"víz", U"tűz", U"dal", U"kék", U"vér",
    U"bús", U"rét", U"sír", U"fut", U"jön", U"van", U"lép", U"fáj", U"hív", U"hűs", U"ősz",
    U"kín", U"rím", U"híd", U"tíz", U"víg", U"óra", U"óda", U"ősi", U"hit", U"fél", U"kéz",
    U"fej", U"est", U"bor", U"kút", U"vár", U"ház", U"fal", U"gát", U"hab", U"így", U"ott",
    U"itt", U"élt", U"néz", U"lát", U"hal", U"köd", U"zúg", U"búg", U"lóg", U"húr", U"fűz",
    U"bűn", U"ölt", U"düh", U"vén", U"sás", U"nád",
    // the body of the lines
    U"szív", U"nyár", U"zöld", U"mély", U"fény", U"szél", U"csók", U"szép", U"kert", U"haza",
    U"anya", U"este", U"mező", U"hegy", U"álom", U"hold", U"ének", U"őszi", U"útra", U"szűz",
    U"tűnő", U"derű", U"írás", U"órák", U"ólom", U"ősök", U"öröm", U"örök", U"öreg", U"ölel",
    U"újra", U"úton", U"szűk", U"csűr", U"élet", U"élni", U"ezer", U"hang", U"zene", U"kapu",
    U"ajtó", U"part", U"hajó", U"vágy", U"soha", U"mind", U"csak", U"mint", U"vele", U"nála",
    U"lágy", U"várt", U"kéri", U"néma", U"sűrű", U"zúgó", U"búgó", U"után", U"felé", U"apám",
    U"fiam", U"üres", U"átok", U"szem", U"száj", U"lesz", U"volt", U"ment", U"fenn", U"lenn",
    U"most", U"sors", U"tavon", U"csend", U"éjfél", U"lélek", U"kezem", U"ajkad", U"hűség",
    U"bűnös", U"fűzfa", U"virág", U"rózsa", U"könny", U"erdő", U"folyó", U"völgy", U"felhő",
    U"emlék", U"sugár", U"gyász", U"sóhaj", U"ezüst", U"arany", U"ablak", U"ködös", U"kínos",
    U"rímek", U"írott", U"óceán", U"őrség", U"őrült", U"ördög", U"ütött", U"ürügy", U"szűnő",
    U"gyűrű", U"őrtűz", U"űzött", U"kövér", U"tükör", U"tüske", U"fürge", U"madár", U"hazám",
    U"karod", U"titok", U"vihar", U"zápor", U"pohár", U"anyám", U"barát", U"ellen", U"alatt",
    U"előtt", U"körül", U"mégis", U"pedig", U"talán", U"vajon", U"immár", U"hiába", U"ismét",
    U"sosem", U"semmi", U"senki", U"éjjel", U"némán", U"szőlő", U"határ", U"áldás", U"ünnep",
    U"hétfő", U"őszül", U"hűvös", U"szűzi", U"fűben", U"bölcs", U"szárny", U"hajnal", U"tavasz",
    U"reggel", U"szemed", U"mosoly", U"kenyér", U"remény", U"holnap", U"tegnap", U"alkony",
    U"lelkem", U"lányom", U"örökké", U"mindig", U"minden", U"valaki", U"fölött", U"között",
    U"keserű", U"szelíd", U"fűszál", U"ölelés", U"üszkös", U"nyűgös", U"gyöngy", U"kalász",
    U"harang", U"temető", U"bölcső", U"vándor", U"ösvény", U"puszta", U"tündér", U"király",
    U"költő", U"dalnok", U"sorsom", U"végzet", U"fohász", U"tűzben", U"ítélet", U"fáradt",
    U"csillag", U"testvér", U"mellett", U"kereszt", U"koporsó", U"délibáb", U"zsoltár",
    U"rügyező", U"köszörű", U"nyárutó", U"tavaszi", U"szellő", U"tengerek", U"tűzpiros",
    U"sóvárgás", U"sötétség", U"tündöklő", U"vasárnap", U"bűnbánat", U"üdvösség", U"fülemüle",
    U"ügyetlen", U"hóesésben", U"elhervadó", U"harangszó", U"ürömpohár", U"üdvözlégy",
    U"könyörgés", U"szomorúság", U"mindörökké", U"szivárvány", U"világosság", U"őszirózsák",
    U"imádságos", U"ünnepnapon", U"csillagfény", U"elfelejtett", U"boldogtalan", U"végtelenség",
    U"halhatatlan", U"megszentelt", U"feltámadás", U"árvalányhaj", U"búcsúzkodás",
    U"emlékezetem", U"szívdobbanás", U"messzeségben", U"kenyérmorzsa", U"gyönyörűséges",
    U"ismeretlenül", U"hajnalcsillag", U"templomtorony", U"könnyhullatás", U"elmúlhatatlan",
    U"összetartozás", U"kimondhatatlan", U"végeérhetetlen", U"szeretetlenség",
    U"szerencsétlenek", U"elfelejthetetlen",
    // verbs and adjectives for variety
    U"szeretlek", U"várlak", U"hívlak", U"álmodom", U"dalolok", U"sírok", U"nevetek", U"megyek",
    U"jövök", U"elmegy", U"visszajön", U"hallgat", U"suttog", U"zokog", U"ragyog", U"tündököl",
    U"elalszik", U"felébred", U"virraszt", U"hervad", U"virul", U"lángol", U"fázik", U"reszket",
    U"remeg", U"lobog", U"csobog", U"susog", U"zizeg", U"kékellő", U"fehér", U"fekete",
    U"piros", U"sárga", U"bíbor", U"szürke", U"halvány", U"sötét", U"fényes", U"csendes",
    U"szomorú", U"vidám", U"boldog", U"árva", U"szegény", U"gazdag", U"kicsi", U"nagy",
    U"hosszú", U"rövid", U"messze", U"közel", U"régi", U"mai", U"holnapi", U"tegnapi",
    U"örökös", U"szabad", U"rab", U"hű", U"hűtlen", U"könnyű", U"nehéz", U"édes", U"bűvös",
    U"ősöreg", U"tűnődő", U"szűkös", U"fűzfás", U"gyűlölet", U"szerelem", U"szeretet",
    U"barátság", U"magány", U"bánat", U"öröme", U"lelke", U"szíve", U"szeme", U"keze",
    U"hangja", U"dalom", U"versem", U"írásom", U"tollam", U"papír", U"tinta", U"könyv", U"lap",
    U"sor", U"szavak", U"igék", U"ígéret", U"esküvő", U"menyegző", U"lakodalom", U"búcsú",
    U"üdvözlet", U"köszönet", U"vigasz", U"gyógyír", U"sebem", U"sebek", U"tövis", U"rügy",
    U"levél", U"lomb", U"gyökér", U"ágak", U"törzs", U"kéreg", U"moha", U"páfrány", U"ibolya",
    U"liliom", U"tulipán", U"nárcisz", U"jácint", U"pipacs", U"búzavirág", U"napraforgó",
    U"kökény", U"csipkebokor", U"nyírfa", U"tölgy", U"bükk", U"fenyő", U"jegenye", U"akác",
    U"hárs", U"patak", U"forrás", U"tenger", U"hullám", U"sziget", U"homok", U"kavics",
    U"szikla", U"barlang", U"orom", U"tető", U"torony", U"kastély", U"kunyhó", U"tanya",
    U"falu", U"város", U"utca", U"tér", U"vasút", U"vonat", U"állomás", U"kocsi",
};

const char32_t *const kPlaces[] = {
    U"Kőrisvár", U"Alsó Fűzesliget", U"Kis-Hárskút", U"Nádasfalva", U"Sárpatak", U"Fűzkút",
    U"Hársliget", U"Diósberek", U"Tölgyesd", U"Nyírmező", U"Almásd", U"Őrszentvid", U"Bükkszeg",
    U"Ördögmalom", U"Csillagvár", U"Tóalja", U"Hegyesd", U"Szilvásd", U"Somlyóka", U"Rétháza",
    U"Kőröstelek", U"Szőlőshegy", U"Tűzkőd", U"Bőrkút", U"Ürmöshát", U"Fenyőháza",
    U"Gyöngyösliget", U"Hollóvár", U"Ezüstpatak", U"Aranyosd", U"Szarvasliget", U"Nyárfalva",
    U"Ködmönd", U"Ólomvár", U"Kútmező", U"Újtelek", U"Ökörhát", U"Gólyafészek", U"Darumező",
    U"Sólyomkő", U"Fecskeháza", U"Rigóvölgy", U"Cserhalom", U"Bodzás", U"Kakukkhegy", U"Mákosd",
    U"Tüskeháza", U"Szélhát", U"Pipacsd", U"Búzásd", U"Kenderföld", U"Hamvasd", U"Gyékénytó",
    U"Csalánd", U"Mohosd", U"Zsombékos", U"Levendulás", U"Zúgómalom", U"Füzesd", U"Ürgeháza",
    U"Égerliget", U"Kőrisháza", U"Jegenyés", U"Borókás", U"Hűsliget", U"Tűzfalva", U"Kékesd",
    U"Vadkörtés", U"Szederjes",
};

const char32_t *const kMonths[] = {
    U"január", U"február", U"március", U"április", U"május", U"június", U"július", U"augusztus",
    U"szeptember", U"október", U"november", U"december",
};

const char32_t *const kMonthAbbreviations[] = {
    U"jan.", U"febr.", U"márc.", U"ápr.", U"máj.", U"jún.", U"júl.", U"aug.", U"szept.",
    U"okt.", U"nov.", U"dec.",
};

// clang-format on

std::map<int, std::vector<Text>> indexByLength()
{
    std::map<int, std::vector<Text>> index;
    for (const Text &word : vocabulary())
        index[length(word)].push_back(word);
    for (int n = 1; n <= kLongestClosingWord; ++n) {
        if (index[n].empty())
            throw std::logic_error("vocabulary has no word of some closing length");
    }
    return index;
}

} // namespace

const std::vector<Text> &vocabulary()
{
    static const std::vector<Text> words(std::begin(kWords), std::end(kWords));
    return words;
}

const std::vector<Text> &wordsOfLength(int n)
{
    static const std::map<int, std::vector<Text>> index = indexByLength();
    static const std::vector<Text> none;
    const auto it = index.find(n);
    return it == index.end() ? none : it->second;
}

const std::vector<Text> &placeNames()
{
    static const std::vector<Text> places(std::begin(kPlaces), std::end(kPlaces));
    return places;
}

Text monthName(int month)
{
    return kMonths[month - 1];
}

Text monthAbbreviation(int month)
{
    return kMonthAbbreviations[month - 1];
}
