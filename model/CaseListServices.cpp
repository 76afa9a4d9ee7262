/*
 * Owns the open cases in a plain list and answers the service calls from it. Callers get bare
 * pointers, which stay good while the list grows but die with RemoveCase or Clear. Titles are
 * keyed by case address and the current case is an index, so changes to the list have to keep both
 * in step.
 */
#include "model/CaseListServices.h"

std::vector<Dataset::CCase*> CCaseListServices::GetCaseList()
{
    std::vector<Dataset::CCase*> list;
    for (auto& c : cases_)
        list.push_back(c.get());
    return list;
}

Dataset::CCase* CCaseListServices::NewCaseDocument()
{
    // Named before it joins the list, as a new document is.
    auto c = std::make_unique<Dataset::CCase>();
    c->InitLines();
    cases_.push_back(std::move(c));
    Dataset::CCase* added = cases_.back().get();
    ShareSiteWithFirstCase(*added, cases_.front().get());
    current_ = static_cast<int>(cases_.size()) - 1;
    return added;
}

void CCaseListServices::RemoveCase(int n)
{
    if (n < 0 || n >= static_cast<int>(cases_.size()))
        return;
    // The title goes first, while the pointer can still be read; a key left behind could pass its
    // title to a later case at the same address.
    titles_.erase(cases_[n].get());
    cases_.erase(cases_.begin() + n);
    // Removing the last of three cases while it is current moves current_ from 2 to 1; an emptied
    // list gives -1.
    if (current_ >= static_cast<int>(cases_.size()))
        current_ = static_cast<int>(cases_.size()) - 1;
}

void CCaseListServices::SetCaseTitle(int n, const std::string& title)
{
    if (n >= 0 && n < static_cast<int>(cases_.size()))
        titles_[cases_[n].get()] = title;
}

Dataset::CCase* CCaseListServices::GetCurrentCase()
{
    if (current_ < 0 || current_ >= static_cast<int>(cases_.size()))
        return nullptr;
    return cases_[current_].get();
}

int CCaseListServices::ShowMessage(const std::string& text, const std::string& caption, unsigned type)
{
    messages.push_back({text, caption, type});
    // A queued answer is returned as it is, whatever buttons the type asks for.
    if (!answers.empty()) {
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}

void CCaseListServices::Clear()
{
    cases_.clear();
    titles_.clear();
    current_ = -1;
    projectModified_ = false;
    messages.clear();
    answers.clear();
    currentPath.clear();
    documentFileName.clear();
    recentFiles.clear();
    titleUpdates = 0;
    viewResets = 0;
    closingNotices.clear();
    postedCommands.clear();
}

std::string CCaseListServices::GetCaseTitle(int n) const
{
    if (n < 0 || n >= static_cast<int>(cases_.size()))
        return {};
    const auto it = titles_.find(cases_[n].get());
    return it != titles_.end() ? it->second : cases_[n]->caseName;
}
