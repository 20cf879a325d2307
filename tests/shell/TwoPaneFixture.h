#pragma once
// A window with two focusable panes side by side, the first one focused, and the
// pointer redirect installed on the application for the test's length.
#include <gtest/gtest.h>
#include <QApplication>
#include <QHBoxLayout>
#include <QWidget>
#include "zvWheelRedirect.h"

template <class Pane>
class TwoPaneWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(&a);
        layout->addWidget(&b);
        window.show();
        QApplication::setActiveWindow(&window);
        a.setFocus();
        QCoreApplication::processEvents();
        qApp->installEventFilter(&redirect);
    }
    void TearDown() override { qApp->removeEventFilter(&redirect); }

    QWidget window;
    Pane a, b;
    TWheelRedirect redirect;
};
