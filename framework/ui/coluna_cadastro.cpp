/*
 * Turns the column descriptions of a register grid into the index lists the grid fits its widths
 * by, and into the look of a single cell. A column's position in the description list serves as
 * its grid index throughout, so both must keep the same order. Nothing is stored here: results go
 * into the grid, the caller's lists or the caller's visual record.
 */
#include "framework/ui/coluna_cadastro.h"

#include "framework/base/formato_regional.h"
#include "framework/base/texto.h"
#include "framework/domain/exibicao_numero.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"

void SepararColunasPorAlinhamento(const QList<TColunaGradeCadastro> &AColunas, QList<int> &ADireita,
                                  QList<int> &ACentralizadas)
{
    for (int coluna = 0; coluna < AColunas.size(); ++coluna) {
        const TColunaGradeCadastro &definicao = AColunas.at(coluna);
        // Both badge kinds are tested before the alignment, so a badge declared Qt::AlignRight
        // still lands among the centred ones only. A left-aligned column enters neither list.
        // Indexes are appended without clearing, so the caller passes empty lists.
        if (definicao.Tipo == TTipoColunaCadastro::Selo ||
            definicao.Tipo == TTipoColunaCadastro::SeloCodigo || definicao.Alinhamento == Qt::AlignHCenter)
            ACentralizadas.append(coluna);
        else if (definicao.Alinhamento == Qt::AlignRight)
            ADireita.append(coluna);
    }
}

void ConfigurarAjusteColunasCadastro(QTableWidget *AGrade, const QList<TColunaGradeCadastro> &AColunas,
                                     int AColunaPrincipal)
{
    QList<int> aDireita;
    QList<int> centralizadas;
    SepararColunasPorAlinhamento(AColunas, aDireita, centralizadas);
    ConfigurarAjusteGrade(AGrade, AColunaPrincipal, aDireita, centralizadas);
    QList<int> nomes;
    QList<int> valores;
    // Nome is tested first, so no index enters both lists. With a Nome column, a Codigo column and
    // a plain left-aligned text, nomes gets 0, valores gets 1, and 2 stays out of both.
    for (int coluna = 0; coluna < AColunas.size(); ++coluna)
        if (AColunas.at(coluna).Nome)
            nomes.append(coluna);
        else if (ColunaDeValor(AColunas.at(coluna)))
            valores.append(coluna);
    DefinirColunasDeNomesGrade(AGrade, nomes);
    DefinirColunasDeValoresGrade(AGrade, valores);
}

bool ColunaDeValor(const TColunaGradeCadastro &AColuna)
{
    return AColuna.Valor || AColuna.Tipo != TTipoColunaCadastro::Texto ||
           AColuna.Alinhamento != Qt::AlignLeft;
}

void AplicarVisualColunaCadastro(const TColunaGradeCadastro &AColuna, bool ALinhaValida, bool AMarcado,
                                 TGradeCelulaVisual &AVisual, const std::function<QString()> &ATexto)
{
    const auto selo = [&AVisual](int APaletaTexto, int APaletaSelo) {
        AVisual.Selo = true;
        AVisual.TamanhoFonte = 11;
        AVisual.CorTexto = CorPaleta(APaletaTexto);
        AVisual.CorSelo = CorPaleta(APaletaSelo);
    };
    switch (AColuna.Tipo) {
    case TTipoColunaCadastro::Codigo:
        AVisual.CorTexto = CorPaleta(11);
        break;
    case TTipoColunaCadastro::Selo:
        // An invalid row leaves AVisual as the caller filled it, with no badge.
        if (ALinhaValida)
            selo(AMarcado ? AColuna.PaletaTextoMarcado : 5, AMarcado ? AColuna.PaletaSeloMarcado : 2);
        break;
    case TTipoColunaCadastro::SeloCodigo:
        if (ALinhaValida) {
            // An unknown code is muted.
            const TSeloCodigo apagado;
            const TSeloCodigo *tom = &apagado;
            const QString texto = ATexto ? ATexto() : QString();
            // The match is on the shown text, not on the code. There is no early exit, so among
            // entries sharing a text the last one gives the tone.
            for (const TSeloCodigo &entrada : AColuna.Selos)
                if (entrada.Texto == texto)
                    tom = &entrada;
            selo(tom->PaletaTexto, tom->PaletaSelo);
        }
        break;
    case TTipoColunaCadastro::Texto:
    case TTipoColunaCadastro::SimNao:
        break;
    }
}

QString TextoSeloCodigo(const QList<TSeloCodigo> &ASelos, const QString &ACodigo)
{
    // The first matching entry wins.
    for (const TSeloCodigo &entrada : ASelos)
        if (MesmoTextoASCII(entrada.Codigo, ACodigo))
            return entrada.Texto;
    return ACodigo;
}

QString TextoDecimalComMilhares(const TNumeroDecimal &AValor, int ACasas)
{
    return TextoExibicao(AValor, ACasas, FormatSettings(), meComMilhares);
}
