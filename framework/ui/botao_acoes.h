#pragma once

#include "framework/ui/botao.h"

#include <QString>

// Caption and hint of a standard CRUD action.
struct TBotaoCrudAparencia
{
    QString Legenda;
    QString Dica;
};

// The standard CRUD actions are numbered 0 to 14 (0 "Novo", 1 "Editar", 2 "Salvar", 3 "Cancelar", 4
// "Excluir", 5 "Pesquisar", 6 "Atualizar", 7 "Imprimir", 8 "Opções", 9 "Fechar", 10 "Confirmar", 11 "Voltar",
// 12 "Adicionar", 13 "Remover", 14 "Gerar"). A number outside raises EArgumentOutOfRangeException "AAcao".
constexpr int QuantidadeAcoesCrud = 15;
TBotaoCrudAparencia AparenciaBotaoCrud(int AAcao);
// The action's icon name; empty for an action without icon.
QString IconeBotaoCrud(int AAcao);

// Gives the button the action's caption (or keeps its own with AManterLegenda), hint and 20-pixel icon (or no
// image at all), and the visual style AEstilo. A nil button is ignored.
void ConfigurarBotaoCrud(TBotao *ABotao, int AAcao, TBotaoEstilo AEstilo, bool AManterLegenda);
