#pragma once
// The modal dialog "連携ソフトのパス指定": the install folder of the
// restraining-pile design application, typed or taken from any file chosen
// in that folder. OK stores the text as it stands; whether the folder exists
// shows when the exchange files are used.

#include <QDialog>

class QLineEdit;

class DlgAppPathSetting : public QDialog {
    Q_OBJECT
public:
    explicit DlgAppPathSetting(QWidget* parent = nullptr);

    QLineEdit* FolderEdit() const { return folder_; }

    void accept() override;

private:
    void OnBrowse();

    QLineEdit* folder_ = nullptr;
};

inline constexpr const char* APP_PATH_EXPLANATION =
    "抑止杭ソフト（別売り）とリンクすることで、計算照査をスムーズに行えるようになります。\n"
    "抑止杭ソフトをお持ちの方は、抑止杭インストール先のフォルダ名を選択してください。\n\n"
    "【リンク先の選択例】\nC:\\7orb\\RoxVer7\n\n\n"
    "※なお、ソフト間連携を行うには抑止杭ソフトで計算条件を入力し「計算結果」タブを表示しておく必要があります";
