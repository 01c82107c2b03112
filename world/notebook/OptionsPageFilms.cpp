// The options page's film archive (page 6): the list of the films seen and
// the replay of one of them. The archive itself (its list, its films and
// the notebook's return from them) is the film archive's; until it joins,
// page 6 holds its headings and the back button only, and no film button
// exists to be clicked.
#include "world/notebook/OptionsPage.h"

void OptionsPage::ShowFilmList()
{
}

void OptionsPage::PlayFilm(std::int32_t)
{
}
