#pragma once

#include "framework/domain/numero_decimal.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class QTableWidget;
struct TGradeCelulaVisual;

// How a grid column shows its value: plain text, the record's code (in the code colour), "Sim"/"Não",
// "Sim"/"Não" as a badge in the success or muted tone (centred), or a badge whose text and tone come from a
// code (a document's situation).
enum class TTipoColunaCadastro
{
    Texto,
    Codigo,
    SimNao,
    Selo,
    SeloCodigo
};

// What a cell of the column edits in place: nothing (a dialog or nothing changes it), a typed number, a
// text, or a check box.
enum class TTipoEdicaoCelula
{
    Nenhuma,
    Numero,
    Texto,
    Marcacao
};

// One code of a code badge: the code, the text shown and the palette entries of its text and fill.
struct TSeloCodigo
{
    QString Codigo;
    QString Texto;
    int PaletaTexto = 5;
    int PaletaSelo = 2;
};

// A grid column's caption, design width, kind and alignment.
struct TColunaGradeCadastro
{
    QString Titulo;
    int Largura = 100;
    TTipoColunaCadastro Tipo = TTipoColunaCadastro::Texto;
    // A badge's text and fill (palette entries) when its flag is set; unset it is always muted.
    int PaletaTextoMarcado = 13;
    int PaletaSeloMarcado = 14;
    // Qt::AlignLeft, Qt::AlignRight (numbers) or Qt::AlignHCenter; a badge is always centred.
    Qt::AlignmentFlag Alinhamento = Qt::AlignLeft;
    // The codes of a code badge, each with its text and tone.
    QList<TSeloCodigo> Selos = {};
    // What the cell edits in place, and a number's fixed decimals.
    TTipoEdicaoCelula Edicao = TTipoEdicaoCelula::Nenhuma;
    int CasasEdicao = 2;
    // A name a row is read by, besides the main column: kept whole before the other columns, cut only when
    // they are all at their titles (TGradeAjuste::DefinirColunasDeNomes).
    bool Nome = false;
    // A value of bounded form shown as text (a date, a document number, a code, a CPF/CNPJ): read whole,
    // never cut. The numbers (right-aligned), the badges and "Sim"/"Não" are values by their kind.
    bool Valor = false;
};

// A right-aligned column (numbers).
inline TColunaGradeCadastro ColunaGradeADireita(const QString &ATitulo, int ALargura)
{
    return {.Titulo = ATitulo, .Largura = ALargura, .Alinhamento = Qt::AlignRight};
}

// A left-aligned column showing a value of bounded form (a date, a document number, a code).
inline TColunaGradeCadastro ColunaGradeValor(const QString &ATitulo, int ALargura)
{
    return {.Titulo = ATitulo, .Largura = ALargura, .Valor = true};
}

// The right-aligned columns and the centred ones (a badge always is), as the grid's column fitting takes
// them; the result grid and the child grids of an edit card read their columns alike.
void SepararColunasPorAlinhamento(const QList<TColunaGradeCadastro> &AColunas, QList<int> &ADireita,
                                  QList<int> &ACentralizadas);
// Whether AColuna shows a value (TEspecieColuna::Valor): declared so, a code, "Sim"/"Não", a badge or a
// right-aligned number.
bool ColunaDeValor(const TColunaGradeCadastro &AColuna);

// Fits AGrade's columns as AColunas describe them: AColunaPrincipal takes the spare width, the right-aligned
// and centred ones as SepararColunasPorAlinhamento finds them, the other names a row is read by, and the
// values (ColunaDeValor).
void ConfigurarAjusteColunasCadastro(QTableWidget *AGrade, const QList<TColunaGradeCadastro> &AColunas,
                                     int AColunaPrincipal);

// How a cell of a column of AColuna's kind looks: the code colour, or the badge in its set or muted tones
// (on valid rows only); a code badge takes the tone of the code whose text the cell shows (ATexto gives it),
// muted for an unknown one. Only a code badge asks for its text: the look is asked for every cell whenever
// the columns are fitted and the rows painted, and making a text again each time (a number formatted, an
// item's text read back) would cost as much as filling the grid. Shared by the result grid and the child
// grids of an edit card.
void AplicarVisualColunaCadastro(const TColunaGradeCadastro &AColuna, bool ALinhaValida, bool AMarcado,
                                 TGradeCelulaVisual &AVisual, const std::function<QString()> &ATexto = {});

// The text a code badge shows for ACodigo: its entry's (the code's ASCII case ignored, as servers differ in
// it), else the code itself.
QString TextoSeloCodigo(const QList<TSeloCodigo> &ASelos, const QString &ACodigo);
// A decimal with at least ACasas decimals (all of its own when it has more: a cell never rounds nor fails)
// and thousands separators, in the user's format settings.
QString TextoDecimalComMilhares(const TNumeroDecimal &AValor, int ACasas);
