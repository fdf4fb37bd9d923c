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
        {"janela principal", "lblTitulo cortado", "o título de uma página de nome longo não cabe na aba"},
        {"fornecedores", "grdResultados coluna \"Nome / razão social\" corta o texto das células",
         "a coluna da lista corta o texto das células"},
        {"usuarios", "clbEmpresa corta os itens", "a lista de empresas numa coluna estreita corta os nomes"},
        {"TProdutoVariacoesForm", "lstAtributos corta os itens",
         "a lista corta os itens, com barra de rolagem lateral"},
        {"TProdutoVariacoesForm", "lstOpcoes corta os itens",
         "a lista corta os itens, com barra de rolagem lateral"},
        {"TProdutoVariacoesForm", "grdAtributos coluna \"Atributo\" corta o texto das células",
         "a grade de atributos corta o texto das células"},
        {"bancos", "grdResultados coluna \"Nome\" corta o texto das células",
         "com o menu lateral mais largo, a coluna principal cede espaço e termina em reticências"},
        {"canais-venda", "grdResultados coluna \"Descrição\" corta o texto das células",
         "com o menu lateral mais largo, a coluna principal cede espaço e termina em reticências"},
        {"clientes", "grdResultados coluna \"Nome / razão social\" corta o texto das células",
         "com o menu lateral mais largo, a coluna principal cede espaço e termina em reticências"},
        {"clientes", "grdSugestaoPessoa coluna \"Nome / razão social\" corta o texto das células",
         "a grade de sugestões, mais estreita que a lista, corta o texto das colunas"},
        {"colaboradores", "grdSugestaoPessoa coluna \"Cidade/UF\" corta o texto das células",
         "a grade de sugestões, mais estreita que a lista, corta o texto das colunas"},
        {"colaboradores", "grdSugestaoPessoa coluna \"Documento\" corta o texto das células",
         "a grade de sugestões, mais estreita que a lista, corta o texto das colunas"},
        {"colaboradores", "grdSugestaoPessoa coluna \"Nome / razão social\" corta o texto das células",
         "a grade de sugestões, mais estreita que a lista, corta o texto das colunas"},
        {"colaboradores", "grdSugestaoPessoa coluna \"Situação\" corta o texto das células",
         "a grade de sugestões, mais estreita que a lista, corta o texto das colunas"},
        {"fornecedores", "grdSugestaoPessoa coluna \"Cidade/UF\" corta o texto das células",
         "a grade de sugestões, mais estreita que a lista, corta o texto das colunas"},
        {"fornecedores", "grdSugestaoPessoa coluna \"Documento\" corta o texto das células",
         "a grade de sugestões, mais estreita que a lista, corta o texto das colunas"},
        {"fornecedores", "grdSugestaoPessoa coluna \"Nome / razão social\" corta o texto das células",
         "a grade de sugestões, mais estreita que a lista, corta o texto das colunas"},
        {"fornecedores", "grdSugestaoPessoa coluna \"Situação\" corta o texto das células",
         "a grade de sugestões, mais estreita que a lista, corta o texto das colunas"},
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
