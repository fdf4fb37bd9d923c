#pragma once

#include <QList>
#include <QString>

// The layout faults the screens still show today, each with the fault on the screen it stands for. The screen
// tests accept these, and only these, where they are listed; an entry goes when its mend lands (the keyboard
// walk fails on an entry it no longer sees).
struct TDefeitoConhecido
{
    // A page's key, a dialog's class, or "janela principal" for the main window around the pages.
    const char *Onde;
    // The check's words, without its measures.
    const char *Defeito;
    // What a person sees wrong.
    const char *Falha;
};

// Where the known list places a fault of the main window itself (its header, side menu and tabs).
inline const QString CJanelaPrincipalNaDisposicao = QStringLiteral("janela principal");

inline const QList<TDefeitoConhecido> &DefeitosConhecidos()
{
    static const QList<TDefeitoConhecido> lista{
        {"configuracao-venda", "chkUsaComplementoItem sobre lblAjudaCondicaoPadrao",
         "the grown help of the default condition runs under the complement's check box"},
        {"janela principal", "btnAbasEscondidas sobre pnlAba",
         "the hidden-tabs button covers the end of a long tab's title"},
        {"TProdutoVariacoesForm", "TCampoLista em pnlFiltros cortado",
         "three filters share the 792-pixel strip, and \"Atributo: opção\" ends in an ellipsis"},
        {"colaboradores", "grdSugestaoPessoa coluna \"Situação\" escondida pela rolagem lateral",
         "the long title \"Como é chamado / fantasia\" leaves the situation six pixels beyond the list's "
         "edge"},
        {"vendas-venda", "grdSecaoItens coluna \"Local de estoque\" escondida pela rolagem lateral",
         "the ten titles of the sale's lines need more than the 983 pixels of the grid"},
        {"vendas-venda", "grdSecaoItens coluna \"Retirado\" escondida pela rolagem lateral",
         "the ten titles of the sale's lines need more than the 983 pixels of the grid"},
    };
    return lista;
}

inline bool DefeitoConhecido(const QString &AOnde, const QString &ADefeito)
{
    for (const TDefeitoConhecido &conhecido : DefeitosConhecidos())
        if (AOnde == QLatin1String(conhecido.Onde) && ADefeito == QString::fromUtf8(conhecido.Defeito))
            return true;
    return false;
}
