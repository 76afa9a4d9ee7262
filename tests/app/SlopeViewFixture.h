#pragma once
// The program with one case on the small slope of tests/support/SlopeSection.h,
// its strata coloured, and its view showing the drawing range the test asks for.

#include <QTest>

#include "app/MainFrame.h"
#include "app/VantrellaView.h"
#include "tests/app/AppFixture.h"
#include "tests/support/SlopeSection.h"

class SlopeViewFixture : public AppFixture {
protected:
    void StartOnTheSlope(const Dataset::CVertex& rangeMin, const Dataset::CVertex& rangeMax)
    {
        view = StartWithTheView();
        ASSERT_NE(view, nullptr);
        c = app->GetCaseList().front();
        SetSlopeSection(*c);
        c->AutoColorStrata();
        c->SetDrawRange(rangeMin, rangeMax);
        view->SetWorldRange(c->rangeMin, c->rangeMax);
        view->OnResetZoom();
        Pump();
    }

    void Run(unsigned id)
    {
        ASSERT_TRUE(Frame().Dispatch(id)) << "command " << id << " is disabled";
        Pump();
    }
    unsigned Running() const { return Frame().GetCommand() ? Frame().GetCommand()->id : 0; }
    QPoint ScreenOf(const Dataset::CVertex& world) const
    {
        const PixelPoint p = view->context.WorldToScreen(world);
        return {p.x, p.y};
    }
    QImage Picture()
    {
        view->repaint();
        return view->Picture();
    }

    CVantrellaView* view = nullptr;
    Dataset::CCase* c = nullptr;
};
