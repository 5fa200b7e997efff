// Every text the game shows besides the catalogue's words, in one table: the scenes', the
// window title, the house ads' and the browser page's notices.
#pragma once

namespace ui {

inline constexpr const char* kGameTitle = "СӨЗ ТАП";
inline constexpr const char* kGameSubtitle = "4 сөз — 1 жооп";
inline constexpr const char* kPlay = "Ойноо";
inline constexpr const char* kShare = "Бөлүшүү";

inline constexpr const char* kLevel = "Деңгээл";
inline constexpr const char* kHelp = "Жардам";
inline constexpr const char* kFreeHint = "Акысыз";
inline constexpr const char* kInstagram = "Instagram";
inline constexpr const char* kRevealPrompt = "Ачыла турган уячаны басыңыз";

inline constexpr const char* kHelpTitle = "Жардам";
inline constexpr const char* kHelpBody = "50 тыйынга бир тамга ачасызбы?";
inline constexpr const char* kYes = "Ооба";
inline constexpr const char* kNo = "Жок";

inline constexpr const char* kRewardTitle = "Акысыз жардам";
inline constexpr const char* kRewardBody = "Жарнама көрүп, каалаган тамганы ачыңыз";
inline constexpr const char* kWatch = "Көрүү";
inline constexpr const char* kLoading = "Жүктөлүүдө";
inline constexpr const char* kWatchToTheEnd = "Тамга ачуу үчүн жарнаманы аягына чейин көрүңүз";

inline constexpr const char* kRateTitle = "Оюн жактыбы?";
inline constexpr const char* kRateBody = "Бизге баа бериңиз";
inline constexpr const char* kRateYes = "Баалоо";
inline constexpr const char* kRateNo = "Кийин";

inline constexpr const char* kPauseTitle = "Тыныгуу";
inline constexpr const char* kReset = "Башынан баштоо";
inline constexpr const char* kContinue = "Улантуу";

inline constexpr const char* kStartOverTitle = "Башынан баштайсызбы?";
inline constexpr const char* kStartOverBody =
    "Оюн 1-деңгээлден кайра башталат, тыйындарыңыз 50гө кайтат.";

inline constexpr const char* kInstaTitle = "Instagram";
inline constexpr const char* kInstaBody = "Жазылып, 200 тыйын алыңыз";
inline constexpr const char* kInstaBodyPaid = "Жаңылыктарды биринчи болуп билиңиз";
inline constexpr const char* kFollow = "Жазылуу";
inline constexpr const char* kClose = "Жабуу";

inline constexpr const char* kWinTitle = "Туура!";
inline constexpr const char* kNext = "Кийинки";

inline constexpr const char* kFinishTitle = "Куттуктайбыз!";
inline constexpr const char* kFinishBody = "Бардык деңгээлдерди өттүңүз";
inline constexpr const char* kToTitle = "Башкы бет";

inline constexpr const char* kShareTitle = "Досторуңузга айтыңыз";
inline constexpr const char* kShareBody = "Бөлүшүп, 200 тыйын алыңыз";
inline constexpr const char* kShareBodyPaid = "Оюнду досторуңузга сунуштаңыз";
inline constexpr const char* kShareCopied = "Текст көчүрүлдү: досторуңузга жөнөтүңүз";

inline constexpr const char* kWindowTitle = "Сөз тап";

// What a screen reader says for controls that show no words, and what it is told.
inline constexpr const char* kBackName = "Артка";
inline constexpr const char* kSoundOnName = "Үн: күйүк";
inline constexpr const char* kSoundOffName = "Үн: өчүк";
inline constexpr const char* kCoinsName = "Тыйын";
inline constexpr const char* kSlotName = "-орун: ";  // after the slot's number
inline constexpr const char* kEmptyName = "бош";
inline constexpr const char* kCoinsGained = "тыйын";  // after "+" and the number

inline constexpr const char* kAdMark = "Жарнама";
inline constexpr const char* kAdBanner = "Сөз тап — күн сайын жаңы табышмак";
inline constexpr const char* kAdPromoTitle = "СӨЗ ТАП";
inline constexpr const char* kAdPromoBody = "107 деңгээл. Досторуңузду да чакырыңыз!";
inline constexpr const char* kAdRewardWait = "Сыйлыкка чейин";
inline constexpr const char* kAdRewardDone = "Сыйлык алынды!";

inline constexpr const char* kStorageUnavailable =
    "Бул браузер сайттын маалыматтарын сактабайт: барак жабылганда оюн башынан башталат.";
inline constexpr const char* kSaveFailed = "Оюнду сактоо мүмкүн болбоду.";
inline constexpr const char* kOpenElsewhere = "Оюн башка өтмөктө ачык.";
inline constexpr const char* kPlayHere = "Бул жерде ойноо";
inline constexpr const char* kFolderInUse = "Оюн ушул папка менен башка терезеде ачык.";
inline constexpr const char* kProgressUnreadable =
    "Сакталган оюнду окуу мүмкүн болбоду: бул жолку оюн сакталбайт.";
inline constexpr const char* kCopyKept =
    "Бузук файл табылды: анын көчүрмөсү сакталды, оюн кайрадан башталат.";

}  // namespace ui
